// Reading a UDF volume from an image: anchor, volume descriptor sequence, partition maps (physical
// and metadata), file set and root, then directories and files through the node classes.
#pragma once

#include "fs/udf/CNodeIterator.h"
#include "fs/udf/IFileNode.h"
#include "fs/udf/UdfFormat.h"
#include "vexa/CPtr.h"
#include "vexa/IReadStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs::udf {

class CVolumeReader {
public:
    // One entry of a directory as the reader hands it out.
    struct Entry {
        std::u16string name;
        bool isDirectory = false;
        std::uint64_t size = 0;
        std::int32_t partition = 0;
        std::int64_t block = 0;
        std::int64_t icbLength = 0;
        Timestamp modified{};
    };
    struct Info {
        std::int64_t blockSize = 0;
        std::uint16_t domainRevision = 0;  // from the logical volume's domain identifier
        std::uint16_t minimumReadRevision = 0;
        std::uint16_t minimumWriteRevision = 0;
        std::uint16_t maximumWriteRevision = 0;
        std::u16string label;              // logical volume identifier
        std::u16string fileSetLabel;
        std::int64_t partitionStart = 0;   // of the physical partition, in blocks
        std::int64_t partitionLength = 0;
        bool metadataPartition = false;
        std::int64_t anchorBlock = 0;
        std::int64_t files = -1;           // from the integrity descriptor, -1 when absent
        std::int64_t directories = -1;
    };

    // The image as a read stream (kept with a reference) or as bytes that outlive the reader.
    explicit CVolumeReader(vexa::IReadStream* image);
    CVolumeReader(const void* bytes, std::size_t size);
    ~CVolumeReader();
    CVolumeReader(const CVolumeReader&) = delete;
    CVolumeReader& operator=(const CVolumeReader&) = delete;

    // Finds and checks the volume's structures. Throws CFilesystemCorrupt or CUnsupported; what()
    // then tells which structure was wrong.
    void open();
    const Info& info() const { return m_info; }
    const CPartitionReaders& readers() const { return m_readers; }
    const std::string& what() const { return m_what; }

    Entry root() const { return m_root; }
    // The entries of a directory, its parent entry and deleted entries left out.
    std::vector<Entry> list(const Entry& directory);
    // The bytes of a file in pieces, in order; extents that are allocated but not recorded read as zeros.
    void readFile(const Entry& file, const std::function<void(const unsigned char*, std::size_t)>& sink);
    // Every entry below the root, depth first, with its path ("a/b"); a directory reached twice is
    // a loop and throws CFilesystemCorrupt.
    void walk(const std::function<void(const std::string& path, const Entry& entry)>& visit);

    // The largest directory the reader loads.
    static constexpr std::uint64_t kMaxDirectoryBytes = 64u << 20;

private:
    class CImageSource;
    class CPartitionSource;
    class CMetadataSource;

    void fail(const char* what);
    std::vector<unsigned char> readBlocks(std::int64_t first, std::int64_t count);
    bool findAnchor(std::int64_t blockSize);
    void readSequence(std::int64_t first, std::int64_t count);
    void setUpPartitions();
    void readIntegrity(std::int64_t first, std::int64_t count);
    Entry entryFor(std::int32_t partition, std::int64_t block, std::int64_t length, std::u16string name, bool directory);

    vexa::CPtr<vexa::IReadStream> m_stream;
    const unsigned char* m_bytes = nullptr;
    std::uint64_t m_size = 0;
    Info m_info;
    std::string m_what;
    std::unique_ptr<CImageSource> m_image;
    std::vector<std::unique_ptr<IBlockSource>> m_sources;
    CPartitionReaders m_readers;
    // What the volume descriptor sequence held.
    std::vector<unsigned char> m_logicalVolume;
    struct PartitionDescriptor {
        std::uint16_t number;
        std::int64_t start;
        std::int64_t length;
    };
    std::vector<PartitionDescriptor> m_partitionDescriptors;
    Entry m_root;
};

}  // namespace fs::udf
