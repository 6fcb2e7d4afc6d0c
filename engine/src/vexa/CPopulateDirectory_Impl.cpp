// Our directory populator.
#include "vexa/CPopulateDirectory_Impl.h"

#include "vexa/CStringToInterfaceMap_Impl.h"
#include "vexa/PathHelpers.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

namespace vexa {

namespace populatedirectory {
struct FolderEntry {
    CPtr<IDirectory> target;
    CPtr<ISource> source;
    std::string path;  // ends with "/"
};

struct Found {
    std::string name;
    bool isFolder = false;
    struct stat st {};
};

// The times a found entry carries: modification, creation (the birth time where the file system
// keeps one, else the modification time) and last access.
void setTimes(INode* node, const struct stat& st, const std::string& path) {
    if (!node)
        return;
    auto toEngine = [](const timespec& t) { return engineTimeFromUnix(t.tv_sec, t.tv_nsec, localOffsetNanos(t.tv_sec)); };
    EngineTime created = toEngine(st.st_mtim);
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        const timespec birth{static_cast<time_t>(sx.stx_btime.tv_sec), static_cast<long>(sx.stx_btime.tv_nsec)};
        created = toEngine(birth);
    }
    const EngineTime modified = toEngine(st.st_mtim);
    const EngineTime accessed = toEngine(st.st_atim);
    node->setTime(timekind::Created, &created);
    node->setTime(timekind::Modified, &modified);
    node->setTime(timekind::Accessed, &accessed);
}

bool matches(const std::string& pattern, const std::string& name) {
    // "*.*" matches every name, with or without a point, as it always has on the platform these
    // projects come from; case does not matter there either.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The entries of a folder that match, in name order; an unreadable folder gives none.
std::vector<Found> listFolder(const std::string& folder, const std::string& pattern) {
    std::vector<Found> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!matches(pattern, name))
            continue;
        Found f;
        f.name = name;
        const std::string path = folder + name;
        if (::lstat(path.c_str(), &f.st) != 0)
            continue;
        if (S_ISLNK(f.st.st_mode)) {
            // A link to a file counts as that file; a link to a folder is passed over.
            struct stat target {};
            if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
                continue;
            f.st = target;
        } else if (!S_ISDIR(f.st.st_mode) && !S_ISREG(f.st.st_mode)) {
            continue;
        }
        f.isFolder = S_ISDIR(f.st.st_mode);
        found.push_back(std::move(f));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    return found;
}
}  // namespace populatedirectory

CPopulateDirectory_Impl::CPopulateDirectory_Impl(IManager* manager) : m_manager(CPtr<IManager>::retain(manager)) {}

CPtr<IString> CPopulateDirectory_Impl::makeString(const std::string& utf8) {
    const std::u16string wide = text::fromUtf8(utf8);
    return CPtr<IString>::adopt(m_manager->createString16(wide.c_str(), static_cast<std::int32_t>(wide.size())));
}

CPtr<ISource> CPopulateDirectory_Impl::makeSource(IString* nameOrUri, ISource* parent, std::int32_t flags,
                                                  ISourceMapper* mapper) {
    auto source = CPtr<ISource>::adopt(m_manager->createSource(nameOrUri, parent, flags));
    if (mapper && source) {
        if (auto mapped = CPtr<ISource>::adopt(mapper->mapSource(source.get())))
            source = mapped;
    }
    return source;
}

INode* CPopulateDirectory_Impl::addFile(ISource* source, IDirectory* target, IPopulateDirectoryFeedback*,
                                        IString* name) {
    if (!target || !source)
        return nullptr;
    auto stream = CPtr<IReadStream>::adopt(m_manager->openSourceStream(source));
    if (!stream)
        return nullptr;
    IFile* file = target->addFile(name, stream.get());
    if (!file)
        return nullptr;
    INode* node = query<INode>(file, iid::Node);
    file->Release();
    return node;
}

IStringToInterfaceMap* CPopulateDirectory_Impl::mapChildren(IDirectory* directory) {
    CStringToInterfaceMap_Impl* map = CStringToInterfaceMap_Impl::create();
    if (!directory)
        return map;
    auto children = CPtr<IEnum>::adopt(directory->enumerate(dirkind::All));
    if (!children)
        return map;
    children->reset();
    while (children->hasNext()) {
        auto child = CPtr<INode>::adopt(static_cast<INode*>(children->next(iid::Node)));
        if (!child)
            continue;
        auto name = CPtr<IString>::adopt(child->getName());
        map->set(name.get(), child.get());
    }
    return map;
}

std::int32_t CPopulateDirectory_Impl::resolveCollision(IDirectory* target, INode** node,
                                                       IStringToInterfaceMap* children,
                                                       IPopulateDirectoryFeedback* feedback) {
    if (!node || !*node)
        return 0;
    auto name = CPtr<IString>::adopt((*node)->getName());
    return resolveCollisionByName(target, node, name.get(), children, feedback);
}

std::int32_t CPopulateDirectory_Impl::resolveCollisionByName(IDirectory* target, INode** node, IString* name,
                                                             IStringToInterfaceMap* children,
                                                             IPopulateDirectoryFeedback* feedback) {
    if (!node || !*node || !children || !name)
        return 0;
    auto existing = CPtr<INode>::adopt(static_cast<INode*>(children->get(name, iid::Node)));
    children->set(name, nullptr);
    std::int32_t result = 0;
    if (existing && existing.get() != *node) {
        void* probe = nullptr;
        const bool existingIsFolder = existing->QueryInterface(iid::Directory, &probe);
        if (probe)
            static_cast<IDirectory*>(probe)->Release();
        probe = nullptr;
        const bool newIsFolder = (*node)->QueryInterface(iid::Directory, &probe);
        if (probe)
            static_cast<IDirectory*>(probe)->Release();
        const bool bothFolders = existingIsFolder && newIsFolder;
        const bool replace =
            !feedback || feedback->askReplace(existing.get(), bothFolders ? existing.get() : *node);
        if (!replace || bothFolders) {
            // The new node goes; the directory takes over the reference we held to it.
            INode* dropped = *node;
            if (target)
                target->removeNode(dropped);
            else
                dropped->Release();
            *node = existing.detach();
            result = replace ? 0 : 1;
        } else {
            if (target)
                target->removeNode(existing.detach());
        }
    }
    children->set(name, *node);
    return result;
}

std::int16_t CPopulateDirectory_Impl::populate(IString* sourcePath, IDirectory* target, std::int32_t flags,
                                               IPopulateDirectoryFeedback* feedback, ISourceMapper* mapper,
                                               bool reportProgress) {
    using namespace populatedirectory;
    if (!target)
        return populateresult::Stopped;
    if (feedback)
        feedback->onBegin();

    // The last part of the path is the pattern, applied unchanged in every folder.
    const std::string path = sourcePath ? text::toUtf8(std::u16string_view(sourcePath->text16(),
                                                                              static_cast<std::size_t>(sourcePath->length())))
                                        : std::string();
    const std::size_t slash = path.find_last_of('/');
    std::string baseFolder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty())
        pattern = "*";

    auto baseUri = makeString(fileUriOfPath(baseFolder));
    auto baseSource = makeSource(baseUri.get(), nullptr, 1, mapper);

    std::deque<FolderEntry> queue;
    queue.push_back({CPtr<IDirectory>::retain(target), baseSource, baseFolder});
    bool stopped = !baseSource;
    bool cancelled = false;
    bool first = true;

    while (!queue.empty() && baseSource) {
        if (feedback && reportProgress && feedback->isCancelledByUser()) {
            stopped = true;
            queue.clear();
            break;
        }
        FolderEntry entry = std::move(queue.front());
        queue.pop_front();
        if (feedback && reportProgress)
            feedback->onFolder(entry.target.get());
        entry.target->populate(dirkind::All);
        auto children = CPtr<IStringToInterfaceMap>::adopt(mapChildren(entry.target.get()));

        std::vector<Found> found;
        const bool baseRound = first && (flags & populateflag::CreateBaseFolder);
        if (baseRound) {
            // The folder so found is the base folder itself.
            std::string folder = entry.path;
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            Found self;
            self.name = folder.substr(folder.find_last_of('/') + 1);
            if (::stat(folder.c_str(), &self.st) == 0 && S_ISDIR(self.st.st_mode) && !self.name.empty()) {
                self.isFolder = true;
                found.push_back(std::move(self));
            }
        } else {
            found = listFolder(entry.path, pattern);
        }
        first = false;

        for (const Found& f : found) {
            if (feedback && reportProgress && feedback->isCancelledByUser()) {
                stopped = true;
                break;
            }
            auto name = makeString(f.name);
            const std::string itemPath = baseRound ? entry.path : entry.path + f.name;
            if (f.isFolder) {
                if (flags & populateflag::NoRecursion)
                    continue;
                CPtr<ISource> folderSource = baseRound ? entry.source : makeSource(makeString(f.name + "/").get(),
                                                                                    entry.source.get(), 0, mapper);
                auto directory = CPtr<IDirectory>::adopt(entry.target->addDirectory(name.get()));
                if (!directory) {
                    stopped = true;
                    continue;
                }
                INode* node = query<INode>(directory.get(), iid::Node);
                setTimes(node, f.st, itemPath);
                if (flags & populateflag::FlagNodes)
                    node->setLocked(true);
                const std::int32_t dropped = resolveCollision(entry.target.get(), &node, children.get(), feedback);
                auto survivor = CPtr<INode>::adopt(node);
                directory.reset();
                if (dropped == 1)
                    continue;
                auto survivorDirectory = CPtr<IDirectory>::adopt(query<IDirectory>(survivor.get(), iid::Directory));
                if (!survivorDirectory)
                    continue;
                queue.push_back({survivorDirectory, folderSource, baseRound ? entry.path : itemPath + "/"});
            } else {
                if (feedback && feedback->isFilteredOut(name.get()))
                    continue;
                auto fileSource = makeSource(name.get(), entry.source.get(), 0, mapper);
                INode* node = fileSource ? addFile(fileSource.get(), entry.target.get(), feedback, name.get()) : nullptr;
                if (!node) {
                    stopped = true;
                    continue;
                }
                setTimes(node, f.st, itemPath);
                if (flags & populateflag::FlagNodes)
                    node->setLocked(true);
                const std::int32_t dropped = resolveCollision(entry.target.get(), &node, children.get(), feedback);
                CPtr<INode>::adopt(node).reset();
                if (dropped == 1 && feedback && feedback->isCancelledByUser())
                    cancelled = true;
            }
            if (cancelled)
                break;
        }
        entry.target->releaseChildren();
        if (cancelled) {
            queue.clear();
            break;
        }
    }
    if (feedback)
        feedback->onEnd();
    if (cancelled)
        return populateresult::Cancelled;
    return stopped ? populateresult::Stopped : populateresult::Done;
}

std::int16_t CPopulateDirectory_Impl::populateFromDirectory(IDirectory* source, IDirectory* target, std::int32_t flags,
                                                            IPopulateDirectoryFeedback* feedback) {
    if (feedback)
        feedback->onBegin();
    if (!source || !target || !source->populate(dirkind::All)) {
        if (feedback)
            feedback->onEnd();
        return populateresult::Stopped;
    }
    auto children = CPtr<IStringToInterfaceMap>::adopt(mapChildren(target));
    if (feedback) {
        feedback->onFolder(target);
        if (feedback->isCancelledByUser()) {
            source->releaseChildren();
            feedback->onEnd();
            return populateresult::Stopped;
        }
    }
    std::int16_t result = populateresult::Done;
    auto copyTimes = [](INode* from, INode* to) {
        for (std::int32_t kind : {timekind::Modified, timekind::Created, timekind::Accessed}) {
            EngineTime time;
            from->getTime(kind, &time);
            to->setTime(kind, &time);
        }
        to->setLocked(from->isLocked());
    };

    auto folders = CPtr<IEnum>::adopt(source->enumerate(dirkind::Directories));
    if (folders)
        folders->reset();
    while (folders && folders->hasNext()) {
        if (feedback && feedback->isCancelledByUser()) {
            result = populateresult::Cancelled;
            break;
        }
        auto folder = CPtr<IDirectory>::adopt(static_cast<IDirectory*>(folders->next(iid::Directory)));
        if (!folder)
            continue;
        auto name = CPtr<IString>::adopt(folder->getName());
        auto added = CPtr<IDirectory>::adopt(target->addDirectory(name.get()));
        if (!added) {
            result = populateresult::Stopped;
            continue;
        }
        copyTimes(folder.get(), added.get());
        INode* node = query<INode>(added.get(), iid::Node);
        added.reset();
        const std::int32_t dropped = resolveCollision(target, &node, children.get(), feedback);
        auto survivor = CPtr<INode>::adopt(node);
        if (dropped == 1 || (flags & populateflag::NoRecursion))
            continue;
        auto survivorDirectory = CPtr<IDirectory>::adopt(query<IDirectory>(survivor.get(), iid::Directory));
        if (!survivorDirectory)
            continue;
        const std::int16_t inner = populateFromDirectory(folder.get(), survivorDirectory.get(), flags, feedback);
        if (inner != populateresult::Done) {
            result = inner;
            break;
        }
    }
    if (result == populateresult::Done) {
        auto files = CPtr<IEnum>::adopt(source->enumerate(dirkind::Files));
        if (files)
            files->reset();
        while (files && files->hasNext()) {
            if (feedback && feedback->isCancelledByUser()) {
                result = populateresult::Cancelled;
                break;
            }
            auto file = CPtr<IFile>::adopt(static_cast<IFile*>(files->next(iid::File)));
            if (!file)
                continue;
            auto name = CPtr<IString>::adopt(file->getName());
            CPtr<IFile> added;
            if (flags & populateflag::CopyAsNewFiles) {
                auto stream = CPtr<IReadStream>::adopt(file->getSourceStream());
                added = CPtr<IFile>::adopt(stream ? target->addFile(name.get(), stream.get()) : nullptr);
                if (added)
                    copyTimes(file.get(), added.get());
            } else {
                added = CPtr<IFile>::adopt(target->addCopy(file.get()));
            }
            if (!added) {
                result = populateresult::Stopped;
                continue;
            }
            INode* node = query<INode>(added.get(), iid::Node);
            added.reset();
            resolveCollision(target, &node, children.get(), feedback);
            CPtr<INode>::adopt(node).reset();
        }
    }
    source->releaseChildren();
    if (feedback)
        feedback->onEnd();
    return result;
}

}  // namespace vexa
