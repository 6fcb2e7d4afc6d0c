// The global multi-URL serializer.
#include "CSerializer.h"

#include "CDataProject.h"
#include "CJobFeedback.h"
#include "ImageFiles.h"
#include "MessageTable.h"
#include "ProjectFile.h"
#include "vexa/CEngineString.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/DiscTypes.h"
#include "vexa/EngineRoot.h"
#include "vexa/IManager.h"
#include "vexa/TextCodec.h"

#include <cstring>

namespace vexa::lib {

namespace serializer {
struct Format {
    const char* id;
    const char* name;
    const char* extensions;
    ImageFormat kind;
};
constexpr Format kFormats[] = {
    {formatname::CueBin, "CUE/BIN", ".cue;.bin", ImageFormat::CueBin},
    {formatname::Vexa, "CRVDISC", ".crvdisc", ImageFormat::Vexa},
    {formatname::Iso, "ISO", ".iso", ImageFormat::Iso},
};

class CFileFormat final : public CThreadSafeInterface_Impl<IFileFormat, iid::FileFormat> {
public:
    explicit CFileFormat(const Format& format) : m_format(format) {}
    IString* getName() override { return CEngineString::fromUtf8(m_format.name); }
    IString* getId() override { return CEngineString::fromUtf8(m_format.id); }
    IString* getExtensions() override { return CEngineString::fromUtf8(m_format.extensions); }

private:
    ~CFileFormat() override = default;
    const Format& m_format;
};

std::string utf8(IString* text) {
    return text ? text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length()))) : std::string();
}

CPtr<IManager> manager() {
    auto engine = CPtr<IEngineManager>::adopt(globalEngineManager());
    return CPtr<IManager>::adopt(query<IManager>(engine.get(), iid::Manager));
}

void reportBadFile(CJobFeedback& job, const std::string& path, const std::string& reason) {
    auto record = CPtr<IProperties>::adopt(NewProperties());
    setText8(record.get(), "FILENAME", path.c_str());
    setText8(record.get(), "REASON", reason.c_str());
    job.message(msgid::BadFile, record.get());
}
}  // namespace serializer

CSerializer* CSerializer::global() {
    static CSerializer* serializerObject = new CSerializer;
    serializerObject->AddRef();
    return serializerObject;
}

IFileFormat* CSerializer::getFileFormat(IString* name) {
    if (!name)
        return nullptr;
    for (const auto& format : serializer::kFormats)
        if (std::strcmp(name->text8(), format.id) == 0)
            return new serializer::CFileFormat(format);
    return nullptr;
}

bool CSerializer::saveProject(IProject* project, IString* path) {
    auto manager = serializer::manager();
    CJobFeedback job(manager.get());
    auto data = CPtr<IDataDiscProject>::adopt(query<IDataDiscProject>(project, iid::DataDiscProject));
    if (!data || !path) {
        job.message(msgid::NotAvailable);
        return false;
    }
    const std::string file = serializer::utf8(path);
    const std::string failure = saveProjectFile(dynamic_cast<CDataProject*>(data.get()), file);
    if (!failure.empty()) {
        auto record = CPtr<IProperties>::adopt(NewProperties());
        setText8(record.get(), "FILENAME", file.c_str());
        job.message(msgid::FileIoError, record.get());
        return false;
    }
    return true;
}

IProject* CSerializer::loadProject(IString* path) {
    auto manager = serializer::manager();
    CJobFeedback job(manager.get());
    const std::string file = serializer::utf8(path);
    std::string failure;
    CDataProject* project = loadProjectFile(file, failure);
    if (!project) {
        serializer::reportBadFile(job, file, failure);
        return nullptr;
    }
    return static_cast<IDataDiscProject*>(project);
}

bool CSerializer::saveDiscImage(IDiscImageCreator* creator, IString* path, IFileFormat* format) {
    auto manager = serializer::manager();
    CJobFeedback job(manager.get());
    const serializer::Format* known = nullptr;
    if (format) {
        auto id = CPtr<IString>::adopt(format->getId());
        for (const auto& candidate : serializer::kFormats)
            if (id && std::strcmp(id->text8(), candidate.id) == 0)
                known = &candidate;
    }
    if (!creator || !path || !known) {
        job.message(msgid::NotAvailable);
        return false;
    }
    // An image is written as for a blank DVD-R unless the project says otherwise.
    std::int32_t discType = disctype::DvdMinusR;
    auto context = CPtr<CFeedbackVolumeContext>::adopt(new CFeedbackVolumeContext(job));
    auto image = CPtr<IReadStream>::adopt(creator->createImage(discType, 0, nullptr, context.get()));
    if (!image) {
        if (context->firstError() == 0)
            job.message(msgid::RecordingFailed);
        return false;
    }
    std::string label;
    auto project = CPtr<IProject>::adopt(creator->getProject());
    if (auto data = CPtr<IDataComponent>::adopt(static_cast<IDataComponent*>(project ? project->findItem("Data", iid::DataComponent) : nullptr))) {
        auto text = CPtr<IString>::adopt(data->getLabel());
        label = serializer::utf8(text.get());
    }
    return saveImageFile(image.get(), serializer::utf8(path), known->kind, discType, label, job);
}

IReadStream* CSerializer::openDiscImage(IString* path, std::int32_t* discType) {
    const std::string file = serializer::utf8(path);
    OpenedImage opened = openImageFile(file);
    if (!opened.stream) {
        auto manager = serializer::manager();
        CJobFeedback job(manager.get());
        serializer::reportBadFile(job, file, opened.failure);
        return nullptr;
    }
    if (discType)
        *discType = opened.discType;
    return opened.stream;
}

}  // namespace vexa::lib
