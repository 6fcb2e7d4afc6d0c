// A writable UDF file node: its entry, allocation descriptors, size and data.
#pragma once

#include "fs/IBlockSource.h"
#include "fs/udf/CEnumExtents.h"
#include "fs/udf/Place.h"
#include "fs/udf/UdfFormat.h"

#include <cstdint>

namespace fs::udf {

class IFile {
public:
    virtual void release() { delete this; }
    virtual std::uint16_t tagIdentifier() = 0;
    // Opens (or with openflag::Create makes) the entry at a block of a partition region; answers
    // the flags with bit 0 set when an entry was made.
    virtual std::uint32_t open(std::int32_t region, std::int64_t block, std::uint32_t flags) = 0;
    virtual void finish() = 0;
    virtual void reset() = 0;
    virtual void close() = 0;
    virtual void setLinkCount(std::uint16_t count) = 0;
    virtual std::uint16_t linkCount() = 0;
    virtual std::uint64_t uniqueId() = 0;
    virtual void setUniqueId(std::uint64_t id) = 0;
    virtual std::int64_t descriptorAreaCapacity() = 0;
    virtual void storeEmbedded(const void* bytes, std::int64_t length) = 0;
    virtual void embedFromSource(IBlockSource* source, std::int64_t block, std::int64_t offset,
                                 std::int64_t length) = 0;
    // 0 short, 1 long, 2 extended, 3 embedded; a change empties the file.
    virtual void setDescriptorType(int type) = 0;
    virtual void addExtents(CEnumExtents& extents) = 0;
    virtual void appendExtent(std::int32_t region, std::int64_t firstBlock, std::int64_t byteLength) = 0;
    virtual void setSize(std::uint64_t size) = 0;
    virtual std::int64_t blockCount() = 0;
    virtual std::uint64_t informationLength() = 0;
    virtual void flush() = 0;
    virtual void bufferedWrite(const void* bytes, std::int64_t length) = 0;
    virtual void write(const void* bytes, std::int64_t length) = 0;
    virtual std::int64_t read(void* bytes, std::int64_t length) = 0;
    virtual void setFileType(std::uint8_t type) = 0;
    virtual void setPermissions(std::uint32_t permissions) = 0;
    virtual void setUid(std::uint32_t uid) = 0;
    virtual void setGid(std::uint32_t gid) = 0;
    virtual void setModificationTime(const Timestamp& time) = 0;
    virtual void setAccessTime(const Timestamp& time) = 0;
    virtual void setAttributeTime(const Timestamp& time) = 0;
    virtual Place place() = 0;
    // whence 0 start, 1 current position, 2 end; outside 0 .. information length throws CException.
    virtual void seek(std::int64_t offset, int whence) = 0;
    virtual std::uint64_t position() = 0;
    // Empties the file, closes it and frees its entry's block.
    virtual void remove() = 0;
    virtual ~IFile() = default;
};

class IExtendedFile : public IFile {
public:
    virtual void setCreationTime(const Timestamp& time) = 0;
};

}  // namespace fs::udf
