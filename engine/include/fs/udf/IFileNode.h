// A UDF file node as the reading side sees it: its entry, its extents and its data.
#pragma once

#include "fs/udf/CEnumExtents.h"
#include "fs/udf/UdfFormat.h"

#include <cstdint>
#include <memory>

namespace fs::udf {

class IFileNode {
public:
    virtual void release() { delete this; }
    virtual std::uint64_t informationLength() = 0;
    virtual std::int64_t blockCount() = 0;
    virtual std::int32_t partitionIndex() = 0;
    virtual std::int64_t icbBlock() = 0;
    virtual EnumPtr extentEnumerator(const CPartitionReaders& readers) = 0;
    virtual std::uint8_t fileType() = 0;
    virtual bool isLoaded() = 0;
    virtual void unload() = 0;
    virtual Timestamp modificationTime() = 0;
    virtual Timestamp accessTime() = 0;
    virtual Timestamp attributeTime() = 0;
    // A buffer of blockCount() whole blocks whose first informationLength() bytes are the data.
    virtual std::unique_ptr<unsigned char[]> readAllData(const CPartitionReaders& readers) = 0;
    virtual ~IFileNode() = default;
};

}  // namespace fs::udf
