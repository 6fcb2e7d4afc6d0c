// A writable UDF directory: its entries, kept in memory until the directory is finished.
#pragma once

#include "fs/udf/Place.h"
#include "fs/udf/UdfFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fs::udf {

class IDirectory {
public:
    virtual void release() { delete this; }
    virtual std::uint16_t tagIdentifier() = 0;
    virtual Place place() = 0;
    virtual std::uint32_t open(std::int32_t region, std::int64_t block, std::uint32_t flags) = 0;
    virtual void finish() = 0;
    virtual void close() = 0;
    virtual Place parentEntryIcb() = 0;
    virtual std::uint64_t uniqueId() = 0;
    virtual void setUniqueId(std::uint64_t id) = 0;
    virtual void setParentEntry(std::int32_t region, std::int64_t block, std::uint64_t uniqueId) = 0;
    virtual void reserve(std::size_t entries) = 0;
    // Each answers the new entry's index; `addressFinal` marks an ICB that needs no conversion.
    virtual std::size_t addSubdirectoryEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId,
                                             int compressionId, bool addressFinal = false) = 0;
    virtual std::size_t addFileEntry(std::u16string_view name, Place icb, std::uint64_t uniqueId, int compressionId,
                                     bool addressFinal = false) = 0;
    // The parent entry included.
    virtual std::size_t entryCount() = 0;
    virtual std::u16string entryName(std::size_t index) = 0;
    virtual std::uint16_t entryVersion(std::size_t index) = 0;
    virtual Place entryIcb(std::size_t index) = 0;
    virtual void setEntryIcb(std::size_t index, std::int32_t region, std::int64_t block) = 0;
    virtual void renameEntry(std::size_t index, std::u16string_view name, int compressionId) = 0;
    virtual void setEntryVersion(std::size_t index, std::uint16_t version) = 0;
    virtual void sort() = 0;
    virtual void setModificationTime(const Timestamp& time) = 0;
    virtual void setAccessTime(const Timestamp& time) = 0;
    virtual void setAttributeTime(const Timestamp& time) = 0;
    virtual ~IDirectory() = default;
};

class IExtendedDirectory : public IDirectory {
public:
    virtual void setCreationTime(const Timestamp& time) = 0;
};

}  // namespace fs::udf
