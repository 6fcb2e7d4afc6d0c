// Sources of project data.
#include "CSource.h"

#include "vexa/CEngineString.h"
#include "vexa/CFileReadStream.h"
#include "vexa/PathHelpers.h"

#include <cerrno>

namespace vexa::lib {

namespace csource {
// A read stream over a source's file that also answers id 31 with the source.
class CSourceReadStream final : public CInterface_Impl<IReadStream, iid::ReadStream> {
public:
    CSourceReadStream(CFileReadStream* file, ISource* source)
        : m_file(CPtr<CFileReadStream>::adopt(file)), m_source(CPtr<ISource>::retain(source)) {}

    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::SourceAccess) {
            *out = m_source.share();
            return true;
        }
        // So that a failure deep in the file system can still name the file.
        if (id == CFileReadStream::kPrivateId)
            return m_file->QueryInterface(id, out);
        if (id == iid::ReadStreamAlias)
            id = iid::ReadStream;
        return CInterface_Impl::QueryInterface(id, out);
    }
    std::uint32_t read(void* buffer, std::uint32_t length) override { return m_file->read(buffer, length); }
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return m_file->read2(buffer, length); }
    bool isAtEnd() override { return m_file->isAtEnd(); }
    bool hasFailed() override { return m_file->hasFailed(); }
    std::uint64_t getPosition() override { return m_file->getPosition(); }
    std::int64_t reserved1(std::int64_t argument) override { return m_file->reserved1(argument); }
    bool readExact(void* buffer, std::uint32_t length) override { return m_file->readExact(buffer, length); }
    bool skip(std::uint64_t length) override { return m_file->skip(length); }
    std::uint64_t getSize() override { return m_file->getSize(); }
    bool rewind() override { return m_file->rewind(); }
    std::int64_t reserved2(std::int64_t argument) override { return m_file->reserved2(argument); }

private:
    ~CSourceReadStream() override = default;

    CPtr<CFileReadStream> m_file;
    CPtr<ISource> m_source;
};

std::string lastPart(const std::string& location) {
    std::string trimmed = location;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}
}  // namespace csource

CSource::CSource(std::string location, ISource* parent)
    : m_location(std::move(location)), m_parent(CPtr<ISource>::retain(parent)) {
    m_localPath = pathOfFileUri(m_location);
    if (!m_localPath.empty()) {
        std::string path = m_localPath;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        m_name = path.substr(path.find_last_of('/') + 1);
    } else {
        m_name = csource::lastPart(m_location);
    }
}

CSource* CSource::create(const std::string& location, ISource* parent) { return new CSource(location, parent); }

CSource* CSource::createChild(ISource* parent, const std::string& name) {
    std::string base = parent ? parent->localPath() : std::string();
    if (!base.empty()) {
        if (base.back() != '/')
            base.push_back('/');
        return new CSource(fileUriOfPath(base + name), parent);
    }
    // Below a location that is not a local folder: the name is appended, escaped.
    std::string location;
    if (parent) {
        auto text = CPtr<IString>::adopt(parent->location());
        location = text->text8();
        if (!location.empty() && location.back() != '/')
            location.push_back('/');
    }
    const std::string escaped = fileUriOfPath(name).substr(std::string("file:///").size());
    return new CSource(location + escaped, parent);
}

IString* CSource::location() { return CEngineString::fromUtf8(m_location); }

IString* CSource::name() { return CEngineString::fromUtf8(m_name); }

IReadStream* openSourceFile(ISource* source) {
    if (!source)
        return nullptr;
    const std::string path = source->localPath();
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    CFileReadStream* file = CFileReadStream::open(path);
    if (!file)
        return nullptr;
    return new csource::CSourceReadStream(file, source);
}

}  // namespace vexa::lib
