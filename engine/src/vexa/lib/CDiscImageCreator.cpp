// Turning projects into session images.
#include "CDiscImageCreator.h"

#include "CDataProject.h"
#include "CDiscImageProject.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CImageSession.h"
#include "vexa/IManager.h"
#include "vexa/DiscTypes.h"
#include "vexa/EngineRoot.h"
#include "vexa/LastError.h"
#include "fs/CISOFile.h"
#include "fs/CISOFilesystem.h"
#include "fs/IsoDefinitions.h"

#include <cstring>
#include <mutex>

namespace vexa::lib {

namespace discimagecreator {
bool startsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        char a = *text;
        char b = *prefix;
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

std::uint32_t udfRevision(const char* name, std::int32_t discType) {
    struct Revision {
        const char* text;
        std::uint32_t option;
    };
    static constexpr Revision kRevisions[] = {{"1.02", fs::option::Udf102}, {"1.50", fs::option::Udf150},
                                              {"2.00", fs::option::Udf200}, {"2.01", fs::option::Udf201},
                                              {"2.50", fs::option::Udf250}, {"2.60", fs::option::Udf260}};
    if (std::strlen(name) > 4)
        for (const Revision& revision : kRevisions)
            if (std::strcmp(name + 4, revision.text) == 0)
                return revision.option;
    // The plain name: the revision the medium's family reads best.
    return DiscTypeClass(discType) == discclass::BD ? fs::option::Udf250 : fs::option::Udf102;
}

// Adds the project folder's children to a directory of the volume.
bool addTree(CDataNode* folder, IDirectory* directory, std::vector<std::pair<std::string, CPtr<IFile>>>& files,
             IManager* manager, IVolumeContext* context) {
    for (const auto& child : folder->children()) {
        auto name = CPtr<IString>::adopt(child->getName());
        EngineTime times[3];
        for (std::int32_t kind = 0; kind < 3; ++kind)
            child->getTime(kind, &times[kind]);
        if (child->isFolder()) {
            auto sub = CPtr<IDirectory>::adopt(directory->addDirectory(name.get()));
            if (!sub)
                return false;
            for (std::int32_t kind = 0; kind < 3; ++kind)
                sub->setTime(kind, &times[kind]);
            if (!addTree(child.get(), sub.get(), files, manager, context))
                return false;
            continue;
        }
        auto source = CPtr<ISource>::adopt(child->getSource());
        auto stream = CPtr<IReadStream>::adopt(source && manager ? manager->openSourceStream(source.get()) : nullptr);
        if (!stream) {
            // The source is gone: the file cannot be written.
            if (context) {
                auto parameters = CPtr<IMessageParameters>::adopt(context->createParameters());
                if (parameters)
                    parameters->setText("FILENAME", source ? source->localPath() : "", 1);
                context->report(msg::CategoryFilesystem, msg::SeverityError, -19, parameters.get());
            }
            setLastError(-19);
            return false;
        }
        auto file = CPtr<IFile>::adopt(directory->addFile(name.get(), stream.get()));
        if (!file)
            return false;
        for (std::int32_t kind = 0; kind < 3; ++kind)
            file->setTime(kind, &times[kind]);
        files.emplace_back(source->localPath(), file);
    }
    return true;
}

// Adds what an earlier session holds to a directory of the new volume: folders are made anew, files
// keep their data where it is.
void addEarlierSession(IDirectory* from, IDirectory* to) {
    if (!from->populate(dirkind::All))
        return;
    auto children = CPtr<IEnum>::adopt(from->enumerate(dirkind::All));
    while (children && children->hasNext()) {
        auto node = CPtr<INode>::adopt(static_cast<INode*>(children->next(iid::Node)));
        if (!node)
            continue;
        auto folder = CPtr<IDirectory>::adopt(query<IDirectory>(node.get(), iid::Directory));
        if (folder) {
            auto name = CPtr<IString>::adopt(node->getName());
            auto made = CPtr<IDirectory>::adopt(to->addDirectory(name.get()));
            if (made)
                addEarlierSession(folder.get(), made.get());
        } else {
            auto copy = CPtr<IFile>::adopt(to->addCopy(node.get()));
        }
    }
}

// The child of `directory` named `name`, or null.
CPtr<INode> childNamed(IDirectory* directory, IString* name) {
    auto children = CPtr<IEnum>::adopt(directory->enumerate(dirkind::All));
    while (children && children->hasNext()) {
        auto node = CPtr<INode>::adopt(static_cast<INode*>(children->next(iid::Node)));
        if (!node)
            continue;
        auto other = CPtr<IString>::adopt(node->getName());
        if (other && other->length() == name->length() &&
            std::memcmp(other->text16(), name->text16(), static_cast<std::size_t>(name->length()) * 2) == 0)
            return node;
    }
    return {};
}

// Files and folders of the project replace those of the earlier session that carry their names.
void dropReplaced(CDataNode* folder, IDirectory* directory) {
    for (const auto& child : folder->children()) {
        auto name = CPtr<IString>::adopt(child->getName());
        auto existing = childNamed(directory, name.get());
        if (!existing)
            continue;
        auto existingFolder = CPtr<IDirectory>::adopt(query<IDirectory>(existing.get(), iid::Directory));
        if (child->isFolder() && existingFolder) {
            dropReplaced(child.get(), existingFolder.get());
            // The project's folder is added again below; keep the earlier one's contents in it.
            continue;
        }
        directory->removeNode(existing.detach());
    }
}
}  // namespace discimagecreator

CDiscImageCreator* CDiscImageCreator::create(IProject* project) { return new CDiscImageCreator(project); }

bool CDiscImageCreator::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::CapacityQuery) {
        AddRef();
        *out = static_cast<ICapacityQuery*>(this);
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

std::uint32_t CDiscImageCreator::fileSystemOptions(std::int32_t discType) {
    auto data = CPtr<IDataComponent>::adopt(static_cast<IDataComponent*>(m_project->findItem("Data", iid::DataComponent)));
    if (!data)
        return 0;
    const bool blueLaser = DiscTypeClass(discType) == discclass::BD || DiscTypeClass(discType) == discclass::HDDVD;
    std::uint32_t options = 0;
    for (std::int32_t i = 0; i < data->getFileSystemCount(); ++i) {
        auto name = CPtr<IString>::adopt(data->getFileSystemAt(i));
        const char* text = name->text8();
        using discimagecreator::startsWithNoCase;
        if (startsWithNoCase(text, fsname::IsoLevel1) && text[std::strlen(fsname::IsoLevel1)] == 0)
            options |= fs::option::IsoLevel1;
        else if (startsWithNoCase(text, fsname::IsoLevel2) && text[std::strlen(fsname::IsoLevel2)] == 0)
            options |= fs::option::IsoLevel2;
        else if (startsWithNoCase(text, fsname::Romeo))
            options |= fs::option::IsoRomeo;
        else if (startsWithNoCase(text, fsname::Joliet))
            options |= fs::option::Joliet;
        else if (startsWithNoCase(text, fsname::Udf))
            options |= discimagecreator::udfRevision(text, discType);
        else if (startsWithNoCase(text, fsname::Primary))
            options |= blueLaser ? fs::option::Udf250 : fs::option::IsoLevel2;
        else if (startsWithNoCase(text, fsname::Secondary))
            options |= blueLaser ? fs::option::IsoLevel2 : fs::option::Joliet;
    }
    // One ISO 9660 name space at most, the strictest asked for; Joliet needs one beside it.
    if (options & fs::option::IsoLevel1)
        options &= ~(fs::option::IsoLevel2 | fs::option::IsoRomeo);
    else if (options & fs::option::IsoLevel2)
        options &= ~fs::option::IsoRomeo;
    if (!(options & (fs::option::IsoTreeMask | fs::option::UdfMask)))
        options |= fs::option::IsoLevel2;
    return options;
}

IReadStream* CDiscImageCreator::createImage(std::int32_t discType, std::int64_t startBlock, ISession* previous,
                                            IVolumeContext* context) {
    m_layout.clear();
    m_volume.reset();
    if (auto image = CPtr<IDiscImageProject>::adopt(query<IDiscImageProject>(m_project.get(), iid::DiscImageProject))) {
        if (startBlock != 0) {
            setLastError(-30);
            return nullptr;
        }
        return image->openImage();
    }
    auto data = CPtr<IDataComponent>::adopt(static_cast<IDataComponent*>(m_project->findItem("Data", iid::DataComponent)));
    if (!data) {
        setLastError(-35);
        return nullptr;
    }
    return createDataImage(data.get(), discType, startBlock, previous, context);
}

IReadStream* CDiscImageCreator::createDataImage(IDataComponent* data, std::int32_t discType, std::int64_t startBlock,
                                                ISession* previous, IVolumeContext* context) {
    auto engine = CPtr<IEngineManager>::adopt(globalEngineManager());
    auto manager = CPtr<IManager>::adopt(query<IManager>(engine.get(), iid::Manager));
    auto filesystem = CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(engine.get(), fileSystemOptions(discType)));
    CPtr<IISOVolume> volume;
    if (startBlock > 0) {
        auto medium = CPtr<IReadStream>::adopt(previous ? previous->readStream() : nullptr);
        auto blank = CPtr<ISession>::adopt(CImageSession::create(medium.get(), startBlock, false));
        volume = CPtr<IISOVolume>::adopt(filesystem->createSessionVolume(blank.get(), context));
    } else {
        volume = CPtr<IISOVolume>::adopt(filesystem->createVolume(context));
    }
    if (!volume)
        return nullptr;
    auto label = CPtr<IString>::adopt(data->getLabel());
    volume->setVolumeName(label.get());
    auto root = CPtr<IDirectory>::adopt(volume->rootDirectory());
    auto projectRoot = CPtr<IDataFolder>::adopt(data->getRootFolder());
    auto* rootNode = dynamic_cast<CDataNode*>(projectRoot.get());

    if (previous) {
        // A session that continues the disc shows what the earlier sessions hold, too.
        auto reader = CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(engine.get(), fileSystemOptions(discType)));
        auto earlier = CPtr<IISOVolume>::adopt(reader->openSessionVolume(previous, nullptr));
        if (earlier) {
            auto earlierRoot = CPtr<IDirectory>::adopt(earlier->rootDirectory());
            discimagecreator::addEarlierSession(earlierRoot.get(), root.get());
            discimagecreator::dropReplaced(rootNode, root.get());
        }
    }

    std::vector<std::pair<std::string, CPtr<IFile>>> files;
    if (!discimagecreator::addTree(rootNode, root.get(), files, manager.get(), context))
        return nullptr;
    if (!volume->build(0))
        return nullptr;
    for (auto& [path, file] : files) {
        auto isoFile = CPtr<fs::CISOFile>::adopt(query<fs::CISOFile>(file.get(), fs::privateid::File));
        if (isoFile)
            m_layout.push_back({path, isoFile->getLocation(), isoFile->getSize()});
    }
    m_volume = volume;
    return volume->imageStream();
}

std::int64_t CDiscImageCreator::estimateBlocks(std::int32_t discType, IDiscInfo* medium) {
    std::int64_t start = 0;
    CPtr<ISession> previous;
    if (medium && medium->getState() == mediumstate::Appendable) {
        start = medium->getUsedBlocks();
        // Sessions start on 16-block boundaries.
        start = (start + 15) / 16 * 16;
        previous = CPtr<ISession>::adopt(medium->getLastSession());
    }
    auto image = CPtr<IReadStream>::adopt(createImage(discType, start, previous.get(), nullptr));
    m_volume.reset();
    if (!image)
        return -1;
    return static_cast<std::int64_t>((image->getSize() + 2047) / 2048);
}

bool CDiscImageCreator::fitsOnMedium(IDiscInfo* medium) {
    if (!medium)
        return false;
    const std::int64_t needed = estimateBlocks(medium->getDiscType(), medium);
    return needed >= 0 && needed <= medium->getFreeBlocks();
}

std::int64_t CDiscImageCreator::requiredBlocks(std::int32_t discType) { return estimateBlocks(discType, nullptr); }

CDiscImageCreatorFactory* CDiscImageCreatorFactory::global() {
    // Lives for the whole process, like the engine's other global objects.
    static CDiscImageCreatorFactory* factory = new CDiscImageCreatorFactory;
    factory->AddRef();
    return factory;
}

IDiscImageCreator* CDiscImageCreatorFactory::createDiscImageCreator(IProject* project, std::int32_t argument) {
    if (!project)
        return nullptr;
    for (auto& factory : m_factories)
        if (IDiscImageCreator* creator = factory->createDiscImageCreator(project, argument))
            return creator;
    auto data = CPtr<IProjectItem>::adopt(static_cast<IProjectItem*>(project->findItem("Data", iid::ProjectItem)));
    auto image = CPtr<IDiscImageProject>::adopt(query<IDiscImageProject>(project, iid::DiscImageProject));
    if (!data && !image)
        return nullptr;
    return CDiscImageCreator::create(project);
}

bool CDiscImageCreatorFactory::registerFactory(IDiscImageCreatorFactory* factory) {
    if (!factory || factory == this)
        return false;
    m_factories.push_back(CPtr<IDiscImageCreatorFactory>::retain(factory));
    return true;
}

}  // namespace vexa::lib
