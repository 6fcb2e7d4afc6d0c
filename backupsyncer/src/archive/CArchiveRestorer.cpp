// Restores the items of an archive into a target folder, never writing outside it.
#include "backupsyncerlib/archive/CArchiveRestorer.h"

#include "backupsyncerlib/archive/ArchiveFormat.h"
#include "backupsyncerlib/archive/ArchiveProbes.h"
#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CArchiveReader.h"
#include "backupsyncerlib/archive/CDecryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CIndexedArchiveReader.h"
#include "backupsyncerlib/archive/CMultiPartFileStream.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/ItemProperties.h"
#include "backupsyncerlib/archive/OpenEncryptedArchive.h"
#include "zimra/FileTimeNs1900.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace crvarc {

namespace restoring {

constexpr std::size_t kRestoreBlock = 4096;
constexpr std::size_t kRestoreBuffer = 1 << 20;

// The components of a safe relative path, or false.
bool splitSafePath(const std::string& path, std::vector<std::string>& components) {
    components.clear();
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        components.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !components.empty();
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opens the folder that holds the last component, one component at a time and never through a link;
// missing folders are made when `create` is set.
Fd openParent(int rootFd, const std::vector<std::string>& components, bool create) {
    Fd current(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        int next = ::openat(current.get(), components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), components[i].c_str(), 0700) != 0 && errno != EEXIST)
                return Fd();
            next = ::openat(current.get(), components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0)
            return Fd();
        current = Fd(next);
    }
    return current;
}

// Makes room for a new file or link: an old file or link of that name goes, a folder stays and refuses.
bool clearName(int parentFd, const std::string& name) {
    struct stat info {};
    if (::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(info.st_mode))
        return false;
    return ::unlinkat(parentFd, name.c_str(), 0) == 0;
}

bool isZero(const std::uint8_t* data, std::size_t size) {
    return size == 0 || (data[0] == 0 && std::memcmp(data, data + 1, size - 1) == 0);
}

struct Attributes {
    std::uint32_t mode = 0;
    bool haveOwner = false;
    std::uint32_t uid = 0, gid = 0;
    struct timespec times[2] = {};  // access, modification
    std::string linkTarget;
};

struct timespec timespecOfNs1970(std::int64_t ns) {
    struct timespec t {};
    t.tv_sec = ns / 1000000000;
    t.tv_nsec = ns % 1000000000;
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000;
        t.tv_sec -= 1;
    }
    return t;
}

struct timespec timespecOfArchiveTime(std::uint64_t archiveTime) {
    std::int64_t seconds = 0, nanoseconds = 0;
    zimra::FileTimeToUnixTime(zimra::Ns1900ToFileTime(static_cast<std::int64_t>(archiveTime)), seconds, nanoseconds);
    struct timespec t {};
    t.tv_sec = seconds;
    t.tv_nsec = nanoseconds;
    return t;
}

Attributes attributesOf(const IArchiveItemInfo& item) {
    Attributes a;
    const bool folder = item.getKind() == kItemFolder;
    if (const auto posix = decodePosixAttributes(item.getProperties())) {
        a.mode = posix->mode & 07777;
        a.haveOwner = true;
        a.uid = posix->uid;
        a.gid = posix->gid;
        a.times[0] = timespecOfNs1970(posix->accessNs);
        a.times[1] = timespecOfNs1970(posix->modifyNs);
        if (S_ISLNK(posix->mode))
            a.linkTarget = posix->linkTarget;
        return a;
    }
    const auto windows = decodeWindowsAttributes(item.getProperties());
    const bool readOnly = windows && (windows->attributes & kWinAttrReadOnly);
    a.mode = folder ? (readOnly ? 0555 : 0755) : (readOnly ? 0444 : 0644);
    a.times[0] = timespecOfArchiveTime(item.getLastAccessTime());
    a.times[1] = timespecOfArchiveTime(item.getLastWriteTime());
    return a;
}

struct PendingFolder {
    std::vector<std::string> components;
    Attributes attributes;
};

}  // namespace restoring

CArchiveRestorer::CArchiveRestorer(std::vector<std::string> partFiles, std::string targetFolder)
    : parts_(std::move(partFiles)), target_(std::move(targetFolder)) {}

namespace {

// One way into the archive: the part files, the decryption when needed, and the reader.
struct ArchiveStack {
    CMultiPartFileStream files;
    CAESBlockCipher cipher{2};
    CSHA1Hash hash;
    std::unique_ptr<CDecryptingStream> decrypting;
    std::unique_ptr<CArchiveReader> reader;
};

}  // namespace

RestoreResult CArchiveRestorer::restore() {
    RestoreResult result;
    if (parts_.empty())
        throw CError(errc::InvalidArgument, "CArchiveRestorer: no part files.");
    ArchiveFileFlags flags;
    if (!isArchiveFile(parts_[0], kPartSignatureText, flags))
        throw CError(errc::InvalidData, "CArchiveRestorer: the first part is no backup archive.");
    if (flags.encrypted && !password_)
        throw CError(errc::InvalidArgument, "CArchiveRestorer: the archive is encrypted; a password is needed.");
    ::mkdir(target_.c_str(), 0700);
    restoring::Fd root(::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        throw CError(errc::CannotOpen, "CArchiveRestorer: the target folder cannot be opened.");
    const bool asRoot = ::geteuid() == 0;

    std::size_t nextPart = 0;
    std::unique_ptr<ArchiveStack> stack;
    std::uint64_t archiveId = 0;
    const auto present = [&](std::size_t index) {
        stack->files.setPartFile(parts_[index], index + 1 == parts_.size(), kPartSignatureSize);
    };
    // Opens the archive at a part: the first one, or the one after damage.
    const auto openAt = [&](std::size_t index) {
        stack = std::make_unique<ArchiveStack>();
        present(index);
        IMultiPartStream* source = &stack->files;
        if (flags.encrypted) {
            stack->decrypting = std::make_unique<CDecryptingStream>(1, &stack->files);
            if (!unlockArchive(*stack->decrypting, stack->cipher, stack->hash, password_->c_str()))
                throw CError(errc::InvalidArgument, "CArchiveRestorer: the password does not open the archive.");
            source = stack->decrypting.get();
        }
        stack->reader = std::make_unique<CArchiveReader>(1, source, true, true, static_cast<int>(index));
        const std::uint64_t id = stack->reader->getHeader().archiveId;
        if (archiveId != 0 && id != archiveId)
            throw CError(errc::WrongArchive, "ArchiveReader: wrong archive (id does not match).");
        archiveId = id;
        nextPart = index + 1;
    };
    openAt(0);

    // The global index tells where every item begins: after damage, restoring goes on with the first
    // item of a later compressed stream of the same part. It is read only when damage asks for it.
    struct IndexEntry {
        std::uint32_t part;
        std::uint64_t stream;
        std::uint64_t inStream;
    };
    std::vector<IndexEntry> index;
    bool indexTried = false;
    const auto loadIndex = [&] {
        indexTried = true;
        try {
            ArchiveStack indexStack;
            IMultiPartStream* source = &indexStack.files;
            indexStack.files.setPartFile(parts_.back(), false, kPartSignatureSize);
            if (flags.encrypted) {
                indexStack.decrypting = std::make_unique<CDecryptingStream>(1, &indexStack.files);
                if (!unlockArchive(*indexStack.decrypting, indexStack.cipher, indexStack.hash, password_->c_str()))
                    return;
                source = indexStack.decrypting.get();
            }
            CIndexedArchiveReader indexed(1, source);
            std::size_t loads = 0;
            while (indexed.loadIndexPart()) {
                const int needed = indexed.getNeededPart();
                if (needed < 0 || static_cast<std::size_t>(needed) >= parts_.size() || ++loads > parts_.size())
                    return;
                indexStack.files.setPartFile(parts_[static_cast<std::size_t>(needed)], false, kPartSignatureSize);
            }
            for (std::size_t i = 0; i < indexed.getItemCount(); ++i) {
                const auto& item = indexed.getItem(i);
                index.push_back({item.firstPart, item.streamOffset, item.inStreamOffset});
            }
        } catch (const CError&) {
            index.clear();
        }
    };
    bool haveItem = false;
    const auto recoverWithinPart = [&](std::uint32_t part, std::uint64_t damagedStream) -> bool {
        if (!indexTried)
            loadIndex();
        for (;;) {
            const IndexEntry* best = nullptr;
            for (const auto& entry : index)
                if (entry.part == part && entry.stream > damagedStream &&
                    (!best || entry.stream < best->stream ||
                     (entry.stream == best->stream && entry.inStream < best->inStream)))
                    best = &entry;
            if (!best)
                return false;
            try {
                openAt(part);
                stack->reader->seekToItem(best->stream, best->inStream);
                haveItem = true;
                return true;
            } catch (const CError& e) {
                result.problems.push_back({"", e.getCode(), e.getMessage()});
                damagedStream = best->stream;
            }
        }
    };
    // After damage: a later stream of the damaged part, else the next part that opens.
    const auto recover = [&]() -> bool {
        if (stack && stack->reader) {
            const std::uint32_t part = stack->reader->getHeader().partIndex;
            const std::uint64_t damagedStream = stack->reader->getItemStreamOffset();
            if (part < parts_.size() && recoverWithinPart(part, damagedStream))
                return true;
            nextPart = std::max<std::size_t>(nextPart, part + 1);
        }
        while (nextPart < parts_.size()) {
            const std::size_t at = nextPart;
            try {
                openAt(at);
                return true;
            } catch (const CError& e) {
                result.problems.push_back({"", e.getCode(), e.getMessage()});
                nextPart = at + 1;
            }
        }
        stack.reset();
        return false;
    };

    std::vector<restoring::PendingFolder> folders;
    std::vector<std::uint8_t> buffer(restoring::kRestoreBuffer);
    std::vector<std::string> components;
    for (;;) {
        CArchiveReader* reader = stack ? stack->reader.get() : nullptr;
        if (!reader)
            break;
        try {
            if (haveItem) {
                haveItem = false;
            } else if (!reader->nextItem()) {
                if (nextPart >= parts_.size())
                    break;
                present(nextPart++);
                reader->openPart(true);
                continue;
            }
        } catch (const CError& e) {
            result.problems.push_back({"", e.getCode(), e.getMessage()});
            if (!recover())
                break;
            continue;
        }
        CArchiveItemCursor& item = *reader->getCursor();
        const std::string path = item.path();
        if (item.getDataOffset() != 0)
            continue;  // the rest of an item whose beginning was lost with damage before it
        if (!restoring::splitSafePath(path, components)) {
            result.problems.push_back({path, errc::InvalidData, "CArchiveRestorer: unsafe item path refused."});
            continue;
        }
        const restoring::Attributes attributes = restoring::attributesOf(item);
        const std::string& name = components.back();
        restoring::Fd parent = restoring::openParent(root.get(), components, true);
        if (!parent) {
            result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot create the item's folder."});
            continue;
        }
        if (item.getKind() == kItemFolder) {
            if (::mkdirat(parent.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot create the folder."});
                continue;
            }
            struct stat info {};
            if (::fstatat(parent.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode)) {
                result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot create the folder."});
                continue;
            }
            folders.push_back({components, attributes});
            ++result.itemsRestored;
            continue;
        }
        if (!restoring::clearName(parent.get(), name)) {
            result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot replace what is there."});
            continue;
        }
        if (!attributes.linkTarget.empty()) {
            if (::symlinkat(attributes.linkTarget.c_str(), parent.get(), name.c_str()) != 0) {
                result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot create the link."});
                continue;
            }
            if (asRoot && attributes.haveOwner)
                (void)::fchownat(parent.get(), name.c_str(), attributes.uid, attributes.gid, AT_SYMLINK_NOFOLLOW);
            ::utimensat(parent.get(), name.c_str(), attributes.times, AT_SYMLINK_NOFOLLOW);
            ++result.itemsRestored;
            continue;
        }
        restoring::Fd file(::openat(parent.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) {
            result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot create the file."});
            continue;
        }
        std::uint64_t written = 0;
        bool damaged = false;
        bool writeFailed = false;
        try {
            if (reader->hasItemData()) {
                reader->beginPart(kUnknown);
                for (;;) {
                    const std::size_t got = reader->read(buffer.data(), buffer.size());
                    if (got == 0) {
                        if (reader->isEndOfStream())
                            break;
                        if (nextPart >= parts_.size())
                            throw CError(errc::NoMoreParts, "CArchiveRestorer: the item continues in a missing part.");
                        present(nextPart++);
                        reader->beginPart(kUnknown);
                        continue;
                    }
                    // Runs of zero blocks become holes, so that sparse files stay sparse.
                    std::size_t at = 0;
                    while (at < got && !writeFailed) {
                        const std::size_t block = std::min(restoring::kRestoreBlock, got - at);
                        if (restoring::isZero(buffer.data() + at, block)) {
                            at += block;
                            continue;
                        }
                        std::size_t end = at + block;
                        while (end < got && !restoring::isZero(buffer.data() + end, std::min(restoring::kRestoreBlock, got - end)))
                            end += std::min(restoring::kRestoreBlock, got - end);
                        const auto n = static_cast<ssize_t>(end - at);
                        if (::pwrite(file.get(), buffer.data() + at, static_cast<std::size_t>(n),
                                     static_cast<off_t>(written + at)) != n)
                            writeFailed = true;
                        at = end;
                    }
                    written += got;
                    if (writeFailed)
                        break;
                }
            }
        } catch (const CError& e) {
            result.problems.push_back({path, e.getCode(), e.getMessage()});
            damaged = true;
        }
        if (writeFailed || damaged || ::ftruncate(file.get(), static_cast<off_t>(written)) != 0) {
            // A file that is not whole is not left behind as if it were.
            ::unlinkat(parent.get(), name.c_str(), 0);
            if (writeFailed)
                result.problems.push_back({path, errc::CannotOpen, "CArchiveRestorer: cannot write the file."});
            if (damaged && !recover())
                break;
            continue;
        }
        if (asRoot && attributes.haveOwner)
            (void)::fchown(file.get(), attributes.uid, attributes.gid);
        ::fchmod(file.get(), attributes.mode);
        ::futimens(file.get(), attributes.times);
        if (item.getSize() != kUnknown && written != item.getSize())
            result.changedItems.push_back(path);
        ++result.itemsRestored;
        result.bytesRestored += written;
    }

    // Folders get their attributes last, deepest first, once nothing more is written into them.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        restoring::Fd parent = restoring::openParent(root.get(), it->components, false);
        if (!parent)
            continue;
        restoring::Fd folder(::openat(parent.get(), it->components.back().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder)
            continue;
        if (asRoot && it->attributes.haveOwner)
            (void)::fchown(folder.get(), it->attributes.uid, it->attributes.gid);
        ::fchmod(folder.get(), it->attributes.mode);
        ::futimens(folder.get(), it->attributes.times);
    }
    return result;
}

}  // namespace crvarc
