// UDF file entries, their allocation descriptors and data, directories, and nodes read back.
#include "fs/CBlockBuffer.h"
#include "fs/CFilesystemCorrupt.h"
#include "fs/CLayoutRegion.h"
#include "fs/udf/CFileBase.h"
#include "fs/udf/CFileNodeBase.h"
#include "fs/udf/CVolume.h"
#include "fs/udf/TDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace fs::udf;

namespace {

constexpr std::int64_t kBlock = 2048;

// A UDF volume laid out in a block map of its own, ready for entries in its directory region.
struct Volume {
    fs::CLayoutRegion root{"ROOT", kBlock};
    CVolume volume;

    explicit Volume(std::uint16_t revision = 0x0102) {
        volume.setRevision(revision);
        volume.layout(&root, 0, 257, 0, 32, 1, CVolume::kLayoutRequired,
                      revision >= 0x0250 ? kMetadataPartition : kPhysicalPartition);
    }
    Place block() { return volume.allocateBlocks(CVolume::kDirectoryRegion, kBlock, -1, true); }
    unsigned char* bytes(Place p) { return volume.region(p.region)->target()->getBlockData(p.block); }
    fs::IBlockBuffer* directories() { return volume.region(CVolume::kDirectoryRegion)->target(); }
};

std::int64_t lengthAD(const unsigned char* entry) { return get32(entry + FileEntry::kLengthAD); }

}  // namespace

TEST(UdfFileEntry, RoundsEveryExtentButTheLastToWholeBlocks) {
    Volume v;
    CFile file(&v.volume);
    const Place at = v.block();
    EXPECT_EQ(file.open(at.region, at.block, openflag::Create) & 1u, 1u);
    file.appendExtent(CVolume::kFileRegion, 1000, 100);
    file.appendExtent(CVolume::kFileRegion, 1001, 5000);
    EXPECT_EQ(file.informationLength(), 7048u);
    const auto extents = file.extents();
    ASSERT_EQ(extents.size(), 2u);
    EXPECT_EQ(extents[0].length, 2048);
    EXPECT_EQ(extents[1].length, 5000);
    EXPECT_EQ(file.blockCount(), 4);
}

TEST(UdfFileEntry, AnEmptyFileHasNoDescriptorsAndNoRecordedBlocks) {
    Volume v;
    CFile file(&v.volume);
    const Place at = v.block();
    file.open(at.region, at.block, openflag::Create);
    file.finish();
    EXPECT_EQ(lengthAD(v.bytes(at)), 0);
    EXPECT_EQ(get64(v.bytes(at) + FileEntry::kLogicalBlocks), 0u);
}

TEST(UdfFileEntry, OverflowsIntoAllocationExtentDescriptorsThatGetTheirTagsFinished) {
    Volume v;
    CFile file(&v.volume);
    const Place at = v.block();
    file.open(at.region, at.block, openflag::Create);
    for (int i = 0; i < 233; ++i)
        file.appendExtent(CVolume::kFileRegion, 2000 + i, kBlock);
    EXPECT_EQ(lengthAD(v.bytes(at)), 233 * 8);
    file.appendExtent(CVolume::kFileRegion, 2233, kBlock);
    // The entry keeps 232 extents and the continuation; the new block holds extents 233 and 234.
    const unsigned char* entry = v.bytes(at);
    EXPECT_EQ(lengthAD(entry), 233 * 8);
    const unsigned char* continuation = entry + FileEntry::kFixed + 232 * 8;
    EXPECT_EQ(get32(continuation), kContinuation | kBlock);
    const Place aed{CVolume::kDirectoryRegion, get32(continuation + 4)};
    const unsigned char* extra = v.bytes(aed);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(get16(extra), tagid::AllocationExtent);
    EXPECT_EQ(get32(extra + 20), 16u);
    EXPECT_EQ(get32(extra + 24 + 4), 2232u);
    EXPECT_EQ(get32(extra + 32 + 4), 2233u);
    const auto extents = file.extents();
    ASSERT_EQ(extents.size(), 234u);
    EXPECT_EQ(extents.back().block, 2233);

    file.finish();
    v.root.runFixUps();
    EXPECT_TRUE(checkTag(entry, static_cast<std::size_t>(kBlock)));
    EXPECT_TRUE(checkTag(extra, 24 + 16));
    const auto address = v.volume.partitionAddress(aed.region, aed.block);
    EXPECT_EQ(get32(extra + 12), address.second);
    // The continuation points at the block as the partition numbers it.
    EXPECT_EQ(get32(continuation + 4), address.second);
}

TEST(UdfFileEntry, GrowsEmbeddedDataIntoBlocksAndFreesEverythingWhenEmptied) {
    Volume v;
    CFile file(&v.volume);
    const Place at = v.block();
    EXPECT_EQ(file.open(at.region, at.block, openflag::Create | openflag::Embedded) & openflag::Embedded,
              openflag::Embedded);
    std::vector<unsigned char> data(100);
    std::iota(data.begin(), data.end(), static_cast<unsigned char>(1));
    file.write(data.data(), 100);
    EXPECT_EQ(file.descriptorType(), adtype::Embedded);
    file.setSize(3000);
    EXPECT_EQ(file.descriptorType(), adtype::Short);
    file.seek(0, 0);
    std::vector<unsigned char> back(3000, 0xEE);
    EXPECT_EQ(file.read(back.data(), 3000), 3000);
    EXPECT_EQ(std::vector<unsigned char>(back.begin(), back.begin() + 100), data);
    EXPECT_EQ(back[100], 0);
    EXPECT_EQ(back[2999], 0);

    // Enough extents for a continuation block, then all of it goes.
    for (int i = 0; i < 240; ++i)
        file.appendExtent(CVolume::kDirectoryRegion, 3000 + i, kBlock);
    fs::IBlockBuffer* target = v.directories();
    ASSERT_TRUE(target->allocateAt(3000, 240, 0));
    const auto before = file.extents();
    const std::int64_t continuationBlock = get32(v.bytes(at) + FileEntry::kFixed + 232 * 8 + 4);
    file.setSize(0);
    EXPECT_EQ(file.informationLength(), 0u);
    EXPECT_TRUE(file.extents().empty());
    for (const auto& e : before)
        EXPECT_EQ(target->getBlockState(e.block), fs::blockstate::Free) << e.block;
    EXPECT_EQ(target->getBlockState(continuationBlock), fs::blockstate::Free);
}

TEST(UdfFileEntry, SeeksOnlyWithinTheFileAndWritesAcrossBlocks) {
    Volume v;
    CFile file(&v.volume);
    const Place at = v.block();
    file.open(at.region, at.block, openflag::Create);
    std::vector<unsigned char> data(5000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    file.bufferedWrite(data.data(), 1000);
    file.bufferedWrite(data.data() + 1000, 4000);
    file.flush();
    EXPECT_THROW(file.seek(-1, 0), fs::CException);
    EXPECT_THROW(file.seek(1, 2), fs::CException);
    file.seek(0, 2);
    EXPECT_EQ(file.position(), 5000u);
    file.seek(2040, 0);
    std::vector<unsigned char> middle(20);
    EXPECT_EQ(file.read(middle.data(), 20), 20);
    EXPECT_EQ(middle, std::vector<unsigned char>(data.begin() + 2040, data.begin() + 2060));
}

TEST(UdfFileEntry, ReopeningWithoutCreateNeedsAnEntryOfItsKind) {
    Volume v;
    const Place at = v.block();
    CExtendedFile extended(&v.volume);
    EXPECT_THROW(extended.open(at.region, at.block, openflag::Reopen), CExtendedFile::CInvalidICBLocation);
    CFile file(&v.volume);
    file.open(at.region, at.block, openflag::Create);
    file.reset();
    EXPECT_NO_THROW(file.open(at.region, at.block, openflag::Reopen));
    EXPECT_THROW(extended.open(at.region, at.block, 0), CExtendedFile::CInvalidICBLocation);
}

TEST(UdfDirectory, PacksEntriesSoThatNoneCrossesABlock) {
    Volume v;
    CDirectory empty(&v.volume);
    const Place emptyAt = v.block();
    empty.open(emptyAt.region, emptyAt.block, openflag::Create);
    empty.finish();
    EXPECT_EQ(empty.file().informationLength(), 40u);  // only the parent entry

    CDirectory directory(&v.volume);
    const Place at = v.block();
    directory.open(at.region, at.block, openflag::Create);
    for (int i = 0; i < 50; ++i) {
        const std::u16string name(1, static_cast<char16_t>(u'!' + i));
        directory.addFileEntry(name, v.block(), 100 + i, 8);
    }
    directory.finish();
    EXPECT_EQ(directory.file().informationLength(), 2088u);
    // The 50th entry is padded with 48 bytes of implementation use that begin with an identifier.
    std::vector<unsigned char> data(2088);
    directory.file().seek(0, 0);
    ASSERT_EQ(directory.file().read(data.data(), 2088), 2088);
    const unsigned char* fiftieth = data.data() + 49 * 40;
    EXPECT_EQ(get16(fiftieth + 36), 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fiftieth + 39), 8), "*CORVANE");
    EXPECT_EQ(get16(data.data() + 2048), tagid::FileIdentifier);  // the 51st starts the second block
}

TEST(UdfDirectory, SortsTheParentFirstThenIdentifiersByteByByte) {
    Volume v;
    CDirectory directory(&v.volume);
    const Place at = v.block();
    directory.open(at.region, at.block, openflag::Create);
    const std::uint16_t links = directory.file().linkCount();
    directory.addFileEntry(u"B", v.block(), 1, 8);
    directory.addFileEntry(u"a", v.block(), 2, 8);
    directory.addSubdirectoryEntry(u"A", v.block(), 3, 8);
    EXPECT_EQ(directory.file().linkCount(), links + 1);
    directory.sort();
    EXPECT_EQ(directory.entryName(0), u"");
    EXPECT_EQ(directory.entryName(1), u"A");
    EXPECT_EQ(directory.entryName(2), u"B");
    EXPECT_EQ(directory.entryName(3), u"a");
}

namespace {
// Reads image blocks from a buffer and counts how many were asked for.
struct CountingReader final : fs::IBlockSource {
    fs::CBlockBuffer& buffer;
    std::int64_t blocksRead = 0;
    explicit CountingReader(fs::CBlockBuffer& b) : buffer(b) {}
    std::int64_t getFirstBlock() override { return 0; }
    std::int64_t getBlockCount() override { return buffer.getBlockCount(); }
    std::int64_t getBlockSize() override { return kBlock; }
    void read(std::int64_t first, void* out, std::int64_t count) override {
        blocksRead += count;
        buffer.read(first, out, count);
    }
};
}  // namespace

TEST(UdfNodeReading, LoadsEntriesOfEitherKindAndRejectsEverythingElse) {
    fs::CBlockBuffer image(kBlock, 0, 100, fs::blockstate::Free);
    ASSERT_TRUE(image.allocateAt(0, 100, 0));
    image.materialize(0, 100);
    auto entry = [&](std::int64_t block, std::uint16_t tag, int fixed, std::uint32_t lengthAD) {
        unsigned char* d = image.getBlockData(block);
        writeTagHeader(d, tag, 3, 0, static_cast<std::uint16_t>(fixed - 16 + lengthAD));
        d[icb::FileType] = filetype::File;
        put32(d + (tag == 266 ? ExtendedFileEntry::kLengthAD : FileEntry::kLengthAD), lengthAD);
        finishTag(d, static_cast<std::uint32_t>(block));
    };
    entry(10, 261, FileEntry::kFixed, 8);
    entry(11, 266, ExtendedFileEntry::kFixed, 0);
    entry(12, 266, ExtendedFileEntry::kFixed, kBlock - ExtendedFileEntry::kFixed + 4);  // longer than its block
    entry(13, 257, 40, 0);                                                               // a file identifier
    CountingReader reader(image);
    CPartitionReaders readers;
    readers.add(&reader);

    std::unique_ptr<IFileNode> plain(loadFileNode(readers, 0, 10, kBlock));
    EXPECT_NE(dynamic_cast<CFileNodeBase<FileEntry>*>(plain.get()), nullptr);
    EXPECT_EQ(reader.blocksRead, 1);
    std::unique_ptr<IFileNode> extended(loadFileNode(readers, 0, 11, kBlock + 1));
    EXPECT_NE(dynamic_cast<CExtendedFileNode*>(extended.get()), nullptr);
    EXPECT_EQ(reader.blocksRead, 3);  // an ICB length of 2049 reads two blocks
    EXPECT_THROW(loadFileNode(readers, 0, 12, kBlock), fs::CFilesystemCorrupt);
    EXPECT_THROW(loadFileNode(readers, 0, 13, kBlock), fs::CFilesystemCorrupt);
    EXPECT_THROW(loadFileNode(readers, 5, 10, kBlock), fs::CFilesystemCorrupt);  // no such partition
}
