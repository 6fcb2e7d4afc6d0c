// Reading UDF volumes from images: the volume structures down to the root, then the tree.
#include "fs/udf/CVolumeReader.h"

#include "fs/CFilesystemCorrupt.h"
#include "fs/CUnsupported.h"
#include "fs/udf/CFileNodeBase.h"
#include "fs/udf/FileEntryLayout.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace fs::udf {

// The whole image in blocks of the detected size; reads past its end throw.
class CVolumeReader::CImageSource final : public IBlockSource {
public:
    CImageSource(CVolumeReader& owner, std::int64_t blockSize) : m_owner(owner), m_blockSize(blockSize) {}
    std::int64_t getFirstBlock() override { return 0; }
    std::int64_t getBlockCount() override { return static_cast<std::int64_t>(m_owner.m_size / static_cast<std::uint64_t>(m_blockSize)); }
    std::int64_t getBlockSize() override { return m_blockSize; }
    void read(std::int64_t first, void* buffer, std::int64_t count) override {
        if (first < 0 || count < 0 || count > getBlockCount() - first)
            throw CFilesystemCorrupt("a block lies beyond the end of the image");
        const std::uint64_t offset = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(m_blockSize);
        const std::uint64_t length = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(m_blockSize);
        if (m_owner.m_bytes) {
            std::memcpy(buffer, m_owner.m_bytes + offset, static_cast<std::size_t>(length));
            return;
        }
        vexa::IReadStream* stream = m_owner.m_stream.get();
        const std::uint64_t at = stream->getPosition();
        if ((at > offset && !stream->rewind()) || !stream->skip(offset - std::min(offset, stream->getPosition())))
            throw CFilesystemCorrupt("the image cannot be read");
        auto* out = static_cast<unsigned char*>(buffer);
        std::uint64_t done = 0;
        while (done < length) {
            const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::uint64_t>(length - done, 1u << 30));
            const std::uint32_t got = stream->read(out + done, want);
            if (got == 0)
                throw CFilesystemCorrupt("the image cannot be read");
            done += got;
        }
    }

private:
    CVolumeReader& m_owner;
    std::int64_t m_blockSize;
};

// A physical partition: block b is image block start + b.
class CVolumeReader::CPartitionSource final : public IBlockSource {
public:
    CPartitionSource(IBlockSource* image, std::int64_t start, std::int64_t length)
        : m_image(image), m_start(start), m_length(length) {}
    std::int64_t getFirstBlock() override { return 0; }
    std::int64_t getBlockCount() override { return m_length; }
    std::int64_t getBlockSize() override { return m_image->getBlockSize(); }
    void read(std::int64_t first, void* buffer, std::int64_t count) override {
        if (first < 0 || count < 0 || count > m_length - first)
            throw CFilesystemCorrupt("an extent lies beyond the end of its partition");
        m_image->read(m_start + first, buffer, count);
    }

private:
    IBlockSource* m_image;
    std::int64_t m_start;
    std::int64_t m_length;
};

// The metadata partition: its blocks are those of the metadata file, in the physical partition.
class CVolumeReader::CMetadataSource final : public IBlockSource {
public:
    struct Run {
        std::int64_t start;  // first metadata block of the run
        std::int64_t physical;
        std::int64_t count;
    };
    CMetadataSource(IBlockSource* physical, std::vector<Run> runs) : m_physical(physical), m_runs(std::move(runs)) {}
    std::int64_t getFirstBlock() override { return 0; }
    std::int64_t getBlockCount() override { return m_runs.empty() ? 0 : m_runs.back().start + m_runs.back().count; }
    std::int64_t getBlockSize() override { return m_physical->getBlockSize(); }
    void read(std::int64_t first, void* buffer, std::int64_t count) override {
        auto* out = static_cast<unsigned char*>(buffer);
        while (count > 0) {
            auto it = std::upper_bound(m_runs.begin(), m_runs.end(), first,
                                       [](std::int64_t b, const Run& r) { return b < r.start; });
            if (first < 0 || it == m_runs.begin())
                throw CFilesystemCorrupt("a block lies beyond the end of the metadata partition");
            --it;
            if (first >= it->start + it->count)
                throw CFilesystemCorrupt("a block lies beyond the end of the metadata partition");
            const std::int64_t n = std::min(count, it->start + it->count - first);
            m_physical->read(it->physical + (first - it->start), out, n);
            out += n * getBlockSize();
            first += n;
            count -= n;
        }
    }

private:
    IBlockSource* m_physical;
    std::vector<Run> m_runs;
};

CVolumeReader::CVolumeReader(vexa::IReadStream* image)
    : m_stream(vexa::CPtr<vexa::IReadStream>::retain(image)), m_size(image ? image->getSize() : 0) {}

CVolumeReader::CVolumeReader(const void* bytes, std::size_t size)
    : m_bytes(static_cast<const unsigned char*>(bytes)), m_size(size) {}

CVolumeReader::~CVolumeReader() = default;

void CVolumeReader::fail(const char* what) {
    m_what = what;
    throw CFilesystemCorrupt(what);
}

std::vector<unsigned char> CVolumeReader::readBlocks(std::int64_t first, std::int64_t count) {
    std::vector<unsigned char> data(static_cast<std::size_t>(count * m_info.blockSize));
    m_image->read(first, data.data(), count);
    return data;
}

bool CVolumeReader::findAnchor(std::int64_t blockSize) {
    const std::int64_t blocks = static_cast<std::int64_t>(m_size / static_cast<std::uint64_t>(blockSize));
    if (blocks <= 256)
        return false;
    m_image = std::make_unique<CImageSource>(*this, blockSize);
    m_info.blockSize = blockSize;
    for (std::int64_t candidate : {std::int64_t{256}, blocks - 256, blocks - 1}) {
        if (candidate < 256)
            continue;
        std::vector<unsigned char> block = readBlocks(candidate, 1);
        if (get16(block.data()) == tagid::AnchorPointer && checkTag(block.data(), block.size())) {
            m_info.anchorBlock = candidate;
            return true;
        }
    }
    return false;
}

void CVolumeReader::readSequence(std::int64_t first, std::int64_t count) {
    std::set<std::int64_t> seen;
    for (std::int64_t hops = 0; hops < 16 && count > 0; ++hops) {
        if (!seen.insert(first).second)
            fail("the volume descriptor sequence runs in a loop");
        bool moved = false;
        for (std::int64_t i = 0; i < std::min<std::int64_t>(count, 256); ++i) {
            std::vector<unsigned char> d = readBlocks(first + i, 1);
            if (!checkTag(d.data(), d.size()))
                return;
            const std::uint16_t id = get16(d.data());
            if (id == tagid::Terminating)
                return;
            if (id == tagid::LogicalVolume && m_logicalVolume.empty()) {
                m_logicalVolume = std::move(d);
            } else if (id == tagid::Partition) {
                m_partitionDescriptors.push_back(
                    {get16(d.data() + 22), static_cast<std::int64_t>(get32(d.data() + 188)),
                     static_cast<std::int64_t>(get32(d.data() + 192))});
            } else if (id == tagid::VolumePointer) {
                count = get32(d.data() + 20) / m_info.blockSize;
                first = get32(d.data() + 24);
                moved = true;
                break;
            }
        }
        if (!moved)
            return;
    }
}

void CVolumeReader::setUpPartitions() {
    const unsigned char* lvd = m_logicalVolume.data();
    const std::int64_t tableLength = get32(lvd + 264);
    const std::int64_t maps = get32(lvd + 268);
    if (440 + tableLength > m_info.blockSize || maps < 1 || maps > 64)
        fail("the logical volume descriptor's partition maps do not fit it");
    struct Map {
        int type;
        std::uint16_t number;
        std::int64_t metadataFile = 0;
        std::int64_t mirrorFile = 0;
    };
    std::vector<Map> list;
    std::int64_t at = 440;
    for (std::int64_t i = 0; i < maps; ++i) {
        if (at + 2 > 440 + tableLength)
            fail("a partition map runs past the map table");
        const unsigned char* map = lvd + at;
        const int type = map[0];
        const int length = map[1];
        if (length < 6 || at + length > 440 + tableLength)
            fail("a partition map has a wrong length");
        if (type == 1) {
            list.push_back({1, get16(map + 4)});
        } else if (type == 2 && length >= 64) {
            const std::string identifier(reinterpret_cast<const char*>(map + 5),
                                         strnlen(reinterpret_cast<const char*>(map + 5), 23));
            if (identifier != "*UDF Metadata Partition") {
                m_what = "the partition map \"" + identifier + "\" is not read by this library";
                throw CUnsupported("a kind of partition this library does not read");
            }
            list.push_back({2, get16(map + 38), get32(map + 40), get32(map + 44)});
        } else {
            fail("a partition map of an unknown type");
        }
        at += length;
    }
    auto physicalFor = [&](std::uint16_t number) -> const PartitionDescriptor* {
        for (const auto& p : m_partitionDescriptors)
            if (p.number == number)
                return &p;
        return nullptr;
    };
    std::vector<IBlockSource*> sources(list.size(), nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].type != 1)
            continue;
        const PartitionDescriptor* p = physicalFor(list[i].number);
        if (!p)
            fail("a partition map names a partition without a descriptor");
        if (p->start < 0 || p->start > m_image->getBlockCount())
            fail("a partition starts beyond the end of the image");
        m_sources.push_back(std::make_unique<CPartitionSource>(m_image.get(), p->start, p->length));
        sources[i] = m_sources.back().get();
        if (m_info.partitionLength == 0) {
            m_info.partitionStart = p->start;
            m_info.partitionLength = p->length;
        }
    }
    m_readers.clear();
    m_readers.setDefault(m_image.get());
    for (IBlockSource* s : sources)
        m_readers.add(s);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].type != 2)
            continue;
        std::int32_t physical = -1;
        for (std::size_t j = 0; j < list.size(); ++j)
            if (list[j].type == 1 && list[j].number == list[i].number)
                physical = static_cast<std::int32_t>(j);
        if (physical < 0)
            fail("the metadata partition names no physical partition");
        std::vector<CMetadataSource::Run> runs;
        for (std::int64_t location : {list[i].metadataFile, list[i].mirrorFile}) {
            try {
                std::unique_ptr<IFileNode> node(loadFileNode(m_readers, physical, location, m_info.blockSize));
                if (node->fileType() != filetype::MetadataFile && node->fileType() != filetype::MetadataMirrorFile)
                    throw CFilesystemCorrupt("the metadata file is of another type");
                EnumPtr extents = node->extentEnumerator(m_readers);
                std::int64_t start = 0;
                for (; extents->isValid(); extents->next()) {
                    if (extents->partition() != physical)
                        throw CFilesystemCorrupt("the metadata file lies outside its partition");
                    runs.push_back({start, extents->firstBlock(), extents->blockCount()});
                    start += extents->blockCount();
                }
                break;
            } catch (const CException&) {
                runs.clear();  // the mirror is tried next
            }
        }
        if (runs.empty())
            fail("neither the metadata file nor its mirror can be read");
        m_sources.push_back(std::make_unique<CMetadataSource>(sources[static_cast<std::size_t>(physical)], std::move(runs)));
        m_readers = CPartitionReaders();
        m_readers.setDefault(m_image.get());
        sources[i] = m_sources.back().get();
        for (IBlockSource* s : sources)
            m_readers.add(s);
        m_info.metadataPartition = true;
    }
    for (IBlockSource* s : sources)
        if (!s)
            fail("a partition map could not be read");
}

void CVolumeReader::readIntegrity(std::int64_t first, std::int64_t count) {
    if (count < 1)
        return;
    try {
        std::vector<unsigned char> d = readBlocks(first, 1);
        if (get16(d.data()) != tagid::Integrity || !checkTag(d.data(), d.size()))
            return;
        const std::int64_t partitions = get32(d.data() + 72);
        const std::int64_t use = get32(d.data() + 76);
        const std::int64_t at = 80 + 8 * partitions;
        if (partitions > 64 || use < 46 || at + 46 > m_info.blockSize)
            return;
        m_info.files = get32(d.data() + at + 32);
        m_info.directories = get32(d.data() + at + 36);
        m_info.minimumReadRevision = get16(d.data() + at + 40);
        m_info.minimumWriteRevision = get16(d.data() + at + 42);
        m_info.maximumWriteRevision = get16(d.data() + at + 44);
    } catch (const CException&) {
        // The counts and revisions stay unknown; nothing else depends on them.
    }
}

void CVolumeReader::open() {
    m_what.clear();
    try {
        bool found = false;
        for (std::int64_t blockSize : {2048, 512, 1024, 4096})
            if ((found = findAnchor(blockSize)))
                break;
        if (!found)
            fail("no anchor volume descriptor pointer at block 256, N-256 or N-1");
        const std::vector<unsigned char> anchor = readBlocks(m_info.anchorBlock, 1);
        for (int which = 0; which < 2 && (m_logicalVolume.empty() || m_partitionDescriptors.empty()); ++which) {
            m_logicalVolume.clear();
            m_partitionDescriptors.clear();
            try {
                readSequence(get32(anchor.data() + 20 + 8 * which), get32(anchor.data() + 16 + 8 * which) / m_info.blockSize);
            } catch (const CFilesystemCorrupt&) {
                if (which == 1)
                    throw;
            }
        }
        if (m_logicalVolume.empty())
            fail("no logical volume descriptor in either volume descriptor sequence");
        if (m_partitionDescriptors.empty())
            fail("no partition descriptor in either volume descriptor sequence");
        const unsigned char* lvd = m_logicalVolume.data();
        if (get32(lvd + 212) != static_cast<std::uint32_t>(m_info.blockSize)) {
            m_what = "the logical block size differs from the block size of the image";
            throw CUnsupported("the logical block size differs from the block size of the image");
        }
        m_info.domainRevision = get16(lvd + 216 + 24);
        m_info.label = readDString(lvd + 84, 128);
        setUpPartitions();
        readIntegrity(get32(lvd + 436), get32(lvd + 432) / m_info.blockSize);

        const std::int32_t fsdPartition = get16(lvd + 256);
        const std::int64_t fsdBlock = get32(lvd + 252);
        std::unique_ptr<unsigned char[]> fsd = readWholeBlocks(m_readers, fsdPartition, fsdBlock, m_info.blockSize);
        if (!fsd)
            fail("the file set descriptor lies in an unknown partition");
        if (get16(fsd.get()) != tagid::FileSet || !checkTag(fsd.get(), static_cast<std::size_t>(m_info.blockSize)))
            fail("the file set descriptor fails its tag check");
        m_info.fileSetLabel = readDString(fsd.get() + 304, 32);
        m_root = entryFor(get16(fsd.get() + 408), get32(fsd.get() + 404), get32(fsd.get() + 400) & kLengthMask, u"",
                          true);
        if (!m_root.isDirectory)
            fail("the root ICB holds no directory");
    } catch (const CException& failure) {
        if (m_what.empty())
            m_what = failure.reason();
        throw;
    }
}

CVolumeReader::Entry CVolumeReader::entryFor(std::int32_t partition, std::int64_t block, std::int64_t length,
                                             std::u16string name, bool directory) {
    std::unique_ptr<IFileNode> node(loadFileNode(m_readers, partition, block, length));
    Entry entry;
    entry.name = std::move(name);
    entry.isDirectory = directory && node->fileType() == filetype::Directory;
    if (directory && !entry.isDirectory)
        throw CFilesystemCorrupt("a directory entry names a node that is no directory");
    entry.size = node->informationLength();
    entry.partition = partition;
    entry.block = block;
    entry.icbLength = length;
    entry.modified = node->modificationTime();
    return entry;
}

std::vector<CVolumeReader::Entry> CVolumeReader::list(const Entry& directory) {
    std::unique_ptr<IFileNode> node(loadFileNode(m_readers, directory.partition, directory.block, directory.icbLength));
    if (node->fileType() != filetype::Directory)
        throw CFilesystemCorrupt("a directory entry names a node that is no directory");
    const std::uint64_t length = node->informationLength();
    if (length > kMaxDirectoryBytes)
        throw CFilesystemCorrupt("a directory is larger than any this reader loads");
    std::unique_ptr<unsigned char[]> data = node->readAllData(m_readers);
    auto bytes = std::make_shared<std::vector<unsigned char>>(data.get(), data.get() + length);
    std::vector<Entry> entries;
    for (CNodeIterator it(m_readers, directory.partition, bytes); it.isValid(); it.next()) {
        if (it.isParent() || it.isDeleted())
            continue;
        entries.push_back(entryFor(it.icbPartition(), it.icbLocation(), it.icbLength(), it.name(), it.isDirectory()));
    }
    return entries;
}

void CVolumeReader::readFile(const Entry& file, const std::function<void(const unsigned char*, std::size_t)>& sink) {
    std::unique_ptr<IFileNode> node(loadFileNode(m_readers, file.partition, file.block, file.icbLength));
    const std::uint64_t length = node->informationLength();
    EnumPtr extents = node->extentEnumerator(m_readers);
    const std::int64_t blockSize = m_info.blockSize;
    std::vector<unsigned char> chunk;
    std::uint64_t done = 0;
    for (; extents->isValid() && done < length; extents->next()) {
        const std::uint64_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(extents->byteLength()), length - done);
        if (extents->extentType() != 0) {
            chunk.assign(static_cast<std::size_t>(std::min<std::uint64_t>(take, 1u << 20)), 0);
            for (std::uint64_t left = take; left > 0;) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
                sink(chunk.data(), n);
                left -= n;
            }
            done += take;
            continue;
        }
        IBlockSource* reader = m_readers.readerAt(extents->partition());
        if (!reader)
            throw CFilesystemCorrupt("an extent lies in an unknown partition");
        const std::int64_t offset = extents->offset();
        std::int64_t block = extents->firstBlock();
        std::uint64_t left = take;
        std::int64_t skip = offset;
        while (left > 0) {
            const std::int64_t blocks = std::min<std::int64_t>(
                256, (skip + static_cast<std::int64_t>(std::min<std::uint64_t>(left, 256u * blockSize)) + blockSize - 1) / blockSize);
            chunk.resize(static_cast<std::size_t>(blocks * blockSize));
            reader->read(block, chunk.data(), blocks);
            const std::size_t n = static_cast<std::size_t>(
                std::min<std::uint64_t>(left, static_cast<std::uint64_t>(blocks * blockSize - skip)));
            sink(chunk.data() + skip, n);
            left -= n;
            block += blocks;
            skip = 0;
        }
        done += take;
    }
    if (done < length)
        throw CFilesystemCorrupt("the extents of a file end before its data");
}

void CVolumeReader::walk(const std::function<void(const std::string& path, const Entry& entry)>& visit) {
    std::set<std::pair<std::int32_t, std::int64_t>> seen{{m_root.partition, m_root.block}};
    std::function<void(const Entry&, const std::string&, int)> descend = [&](const Entry& directory,
                                                                             const std::string& prefix, int depth) {
        if (depth > 255)
            throw CFilesystemCorrupt("the directory tree is deeper than any disc allows");
        for (const Entry& entry : list(directory)) {
            const std::string name = vexa::text::toUtf8(entry.name);
            const std::string path = prefix.empty() ? name : prefix + "/" + name;
            visit(path, entry);
            if (entry.isDirectory) {
                if (!seen.insert({entry.partition, entry.block}).second)
                    throw CFilesystemCorrupt("a directory is reached twice: the tree runs in a loop");
                descend(entry, path, depth + 1);
            }
        }
    };
    descend(m_root, "", 0);
}

}  // namespace fs::udf
