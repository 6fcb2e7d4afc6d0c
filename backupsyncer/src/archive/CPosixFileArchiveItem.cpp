// An archive item taken from a local file or symbolic link.
#include "backupsyncerlib/archive/CPosixFileArchiveItem.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPosixFileStream.h"
#include "PosixItemStat.h"

#include <sys/stat.h>

#include <memory>

namespace crvarc {

namespace {

// Serves the empty data of a symbolic link.
class CEmptyItemStream : public IStream {
public:
    std::uint64_t getLength() override { return 0; }
    std::size_t read(void*, std::size_t) override { return 0; }
    std::uint64_t skip(std::uint64_t) override { return 0; }
    std::uint64_t getPosition() override { return 0; }
    bool isAtEnd() override { return true; }
    void release() override { delete this; }
};

}  // namespace

CPosixFileArchiveItem::CPosixFileArchiveItem(const std::string& filePath, std::string_view archivePath)
    : filePath_(filePath) {
    kind_ = kItemFile;
    path_ = archivePath;
    posixitem::StatResult info;
    if (!posixitem::statObject(filePath_, info))
        throw CError(errc::NoFileInformation, "CPosixFileArchiveItem: Error obtaining file information.");
    if (!S_ISREG(info.attributes.mode) && !S_ISLNK(info.attributes.mode))
        throw CError(errc::NoFileInformation, "CPosixFileArchiveItem: not a regular file or symbolic link.");
    isLink_ = S_ISLNK(info.attributes.mode);
    size_ = info.size;
    creationTime_ = info.creationTime;
    lastWriteTime_ = info.lastWriteTime;
    lastAccessTime_ = info.lastAccessTime;
    const auto data = encodePosixAttributes(info.attributes);
    properties_.add(kPosixPropertyKey, data.data(), data.size());
}

IStream* CPosixFileArchiveItem::createStream() {
    if (isLink_)
        return new CEmptyItemStream;
    auto stream = std::make_unique<CPosixFileStream>();
    stream->open(filePath_);
    return stream.release();
}

}  // namespace crvarc
