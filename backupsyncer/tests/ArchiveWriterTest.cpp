// The archive writer and the readers together: layouts, parts and their limits, predictions,
// call-order errors, files that change while they are archived; the Python reader checks the bytes.
#include "backupsyncerlib/archive/ArchiveProbes.h"
#include "backupsyncerlib/archive/CArchiveReader.h"
#include "backupsyncerlib/archive/CArchivingStream.h"
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CIndexedArchiveReader.h"
#include "backupsyncerlib/archive/CMultiPartFileStream.h"
#include "backupsyncerlib/archive/CXorCompressor.h"
#include "backupsyncerlib/archive/CZLibCompressor.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crvarc {
namespace {

using test::CMemoryItemCursor;
using test::MemoryItem;
namespace fs = std::filesystem;

struct Compressors {
    std::unique_ptr<ICompressor> data, index;
    explicit Compressors(bool zlib) {
        if (zlib) {
            data = std::make_unique<CZLibCompressor>();
            index = std::make_unique<CZLibCompressor>();
        } else {
            data = std::make_unique<CXorCompressor>();
            index = std::make_unique<CXorCompressor>();
        }
    }
};

std::vector<MemoryItem> mixedItems() {
    std::vector<MemoryItem> items;
    items.push_back({2, "folder", "", 100, {}});
    items.push_back({1, "folder/empty", "", 200, {}});
    items.push_back({1, "folder/small.txt", test::testBytes(1000, 1), 300, {}});
    items.push_back({1, reinterpret_cast<const char*>(u8"folder/gr\u00fc\u00dfe \u65e5\u672c.bin"),
                     test::testBytes(70000, 2), 400, {}});
    items.push_back({1, "big.bin", test::testBytes(300000, 3), 500, {}});
    // Runs of zeros take another way through the zlib compressor.
    std::string holes(400000, '\0');
    for (std::size_t at = 70000; at < holes.size(); at += 140000)
        holes.replace(at, 1000, test::testBytes(1000, 4));
    items.push_back({1, "holes.img", holes, 550, {}});
    for (int i = 0; i < 30; ++i)
        items.push_back({1, "many/file" + std::to_string(i), test::testBytes(static_cast<std::size_t>(i * 97), 10 + i), 600, {}});
    return items;
}

int errorCode(const std::function<void()>& action, std::string* message = nullptr, std::uint32_t* detail = nullptr) {
    try {
        action();
    } catch (const CError& e) {
        if (message)
            *message = e.getMessage();
        if (detail)
            *detail = e.getDetail();
        return e.getCode();
    }
    return -1;
}

std::vector<std::string> chunkIds(const fs::path& part) {
    CMultiPartFileStream file;
    file.setPartFile(part.string(), true);
    file.beginPart(kUnknown);
    CChunkReader reader(&file);
    std::vector<std::string> ids;
    std::uint64_t position = 0;
    // Data chunks have no length in their headers: walk from the back instead.
    position = file.getPartLength();
    while (position >= 36) {
        file.seek(position - 16);
        reader.readTrailerOnly();
        ids.insert(ids.begin(), reader.getId());
        position -= reader.getLength() + 36;
    }
    return ids;
}

TEST(CArchivingStream, WritesAnArchiveOfNoItems) {
    const fs::path folder = kiln::test::makeTempDir();
    CMemoryItemCursor cursor({});
    Compressors c(false);
    CArchivingStream writer(1, &cursor, c.data.get(), c.index.get());
    const auto parts = test::writeParts(writer, kUnknown, folder);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(chunkIds(parts[0]), (std::vector<std::string>{"ARCH", "ARCD", "ARCI", "ARGI", "ARCT"}));
    CArchiveHeader header;
    ASSERT_TRUE(readArchiveHeader(header, parts[0].string(), "CRVBACKUP", nullptr));
    EXPECT_EQ(header.partCount, 1u);
    EXPECT_EQ(header.indexStartPart, 0u);
    EXPECT_NE(header.archiveId, 0u);
    const auto listed = test::runPythonReader({"list", parts[0].string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "[]");
    EXPECT_EQ(cursor.openBookmarks(), 0);
}

TEST(CArchivingStream, RoundTripsThroughPartsOfEverySizeWithBothMethods) {
    struct Case {
        bool zlib;
        std::uint64_t maxPart;
    };
    const Case cases[] = {{true, kUnknown}, {false, kUnknown}, {true, 3000}, {false, 3000}, {true, 40000},
                          {false, 65600},   {true, 140000},    {false, 400000}};
    const auto items = mixedItems();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zlib ? "zlib " : "xor ") + std::to_string(static_cast<std::int64_t>(c.maxPart)));
        const fs::path folder = kiln::test::makeTempDir();
        CMemoryItemCursor cursor(items);
        Compressors comp(c.zlib);
        CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
        const auto parts = test::writeParts(writer, c.maxPart, folder);
        for (const auto& part : parts) {
            if (c.maxPart != kUnknown) {
                EXPECT_LE(fs::file_size(part) - 9, c.maxPart) << part;
            }
        }
        const auto back = test::readArchive(parts);
        ASSERT_EQ(back.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(back[i].path, items[i].path);
            EXPECT_EQ(back[i].kind, items[i].kind);
            EXPECT_EQ(back[i].data, items[i].data) << items[i].path;
        }
        std::vector<std::string> arguments{"list"};
        for (const auto& part : parts)
            arguments.push_back(part.string());
        const auto listed = test::runPythonReader(arguments);
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find("many/file29"), std::string::npos);
        // The global index names the part in which each item begins.
        CMultiPartFileStream files;
        CIndexedArchiveReader indexed(1, &files);
        int loads = 0;
        files.setPartFile(parts.back().string(), false);
        while (indexed.loadIndexPart()) {
            ASSERT_GE(indexed.getNeededPart(), 0);
            files.setPartFile(parts.at(static_cast<std::size_t>(indexed.getNeededPart())).string(), false);
            ASSERT_LT(++loads, 100);
        }
        ASSERT_EQ(indexed.getItemCount(), items.size());
        EXPECT_EQ(cursor.openBookmarks(), 0);
    }
}

TEST(CArchivingStream, NeverExceedsThePartLimit) {
    std::vector<MemoryItem> items;
    for (int i = 0; i < 25; ++i)
        items.push_back({1, "item" + std::to_string(i), test::testBytes(static_cast<std::size_t>(i * 131), 20 + i), 1, {}});
    for (bool zlib : {false, true}) {
        CMemoryItemCursor probe(items);
        Compressors comp(zlib);
        CArchivingStream sizes(1, &probe, comp.data.get(), comp.index.get());
        const std::uint64_t minimum = sizes.getMinPartLength();
        // Near the minimum a part may take a single byte of item data; the sweep starts a little above.
        for (std::uint64_t maxPart = minimum + 300; maxPart < minimum + 6000; maxPart += 37) {
            CMemoryItemCursor cursor(items);
            CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
            int parts = 0;
            do {
                writer.beginPart(maxPart);
                const std::uint64_t length = writer.skip(~0ull >> 2);
                ASSERT_LE(length, maxPart) << (zlib ? "zlib " : "xor ") << "part " << parts;
                ASSERT_LT(++parts, 1000) << (zlib ? "zlib " : "xor ") << maxPart;
            } while (!writer.isEndOfStream());
        }
    }
}

TEST(CArchivingStream, PredictsPartLengthsWithExactSizes) {
    const auto items = mixedItems();
    for (std::uint64_t maxPart : {kUnknown, std::uint64_t{5000}, std::uint64_t{70000}, std::uint64_t{1000000}}) {
        CMemoryItemCursor cursor(items);
        Compressors comp(false);
        CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
        int predictedParts = 0;
        std::uint64_t predictedTotal = kUnknown;
        if (maxPart != kUnknown)
            predictedTotal = writer.estimateLength(maxPart, &predictedParts);
        std::uint64_t total = 0;
        int partsWritten = 0;
        do {
            writer.beginPart(maxPart);
            const std::uint64_t predicted = writer.getPartLength();
            const std::uint64_t skipped = writer.skip(~0ull >> 2);
            EXPECT_EQ(predicted, skipped) << maxPart;
            total += skipped;
            ++partsWritten;
        } while (!writer.isEndOfStream());
        if (maxPart != kUnknown) {
            EXPECT_EQ(predictedTotal, total);
            EXPECT_EQ(predictedParts, partsWritten);
        }
    }
    CMemoryItemCursor cursor(items);
    Compressors zlib(true);
    CArchivingStream writer(1, &cursor, zlib.data.get(), zlib.index.get());
    writer.beginPart(kUnknown);
    EXPECT_EQ(writer.getPartLength(), kUnknown);
    EXPECT_EQ(writer.estimateLength(100000, nullptr), kUnknown);
}

TEST(CArchivingStream, RefusesCallsOutOfOrder) {
    CMemoryItemCursor cursor(mixedItems());
    Compressors comp(true);
    CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
    char buffer[16];
    std::string message;
    EXPECT_EQ(errorCode([&] { writer.read(buffer, 16); }, &message), 0);
    EXPECT_EQ(message, "CArchivingStream: part not begun.");
    const std::uint64_t minimum = writer.getMinPartLength();
    ASSERT_NE(minimum, kUnknown);
    EXPECT_EQ(errorCode([&] { writer.beginPart(minimum - 1); }, &message), 1);
    EXPECT_EQ(message, "CArchivingStream: max part length is too small.");
    EXPECT_EQ(errorCode([&] { writer.estimateLength(kUnknown, nullptr); }, &message), 1);
    EXPECT_EQ(message, "CArchivingStream: max part size is too small.");
    writer.beginPart(kUnknown);
    writer.read(buffer, 16);
    EXPECT_EQ(errorCode([&] { writer.beginPart(kUnknown); }, &message), 0);
    EXPECT_EQ(message, "CArchivingStream: end of part not yet reached.");
    writer.skip(~0ull >> 2);
    ASSERT_TRUE(writer.isEndOfStream());
    EXPECT_EQ(errorCode([&] { writer.beginPart(kUnknown); }, &message), 2);
    EXPECT_EQ(errorCode([&] { writer.seek(0); }, &message), 3);
    EXPECT_EQ(message, "CArchivingStream:: Seek is not supported");
    // The smallest part the writer names is enough for it to make progress.
    CMemoryItemCursor again(mixedItems());
    CArchivingStream small(1, &again, comp.data.get(), comp.index.get());
    const auto parts = test::writeParts(small, small.getMinPartLength(), kiln::test::makeTempDir());
    EXPECT_EQ(test::readArchive(parts).size(), mixedItems().size());
}

TEST(CArchivingStream, RecordsFilesThatChangeWhileTheyAreRead) {
    auto items = mixedItems();
    items[2].servedData = items[2].data.substr(0, 400);            // shrank to 400 bytes
    items[4].servedData = items[4].data + test::testBytes(5000, 9);  // grew by 5000 bytes
    for (bool zlib : {true, false}) {
        const fs::path folder = kiln::test::makeTempDir();
        CMemoryItemCursor cursor(items, false);
        Compressors comp(zlib);
        CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
        const auto parts = test::writeParts(writer, 50000, folder);
        ASSERT_EQ(writer.getChangedItems().size(), 2u);
        EXPECT_EQ(writer.getChangedItems()[0].storedSize, 400u);
        EXPECT_EQ(writer.getChangedItems()[1].lengthAtEnd, 305000u);
        const auto back = test::readArchive(parts);
        ASSERT_EQ(back.size(), items.size());
        EXPECT_EQ(back[2].data, items[2].data.substr(0, 400));
        EXPECT_EQ(back[4].data, items[4].data);
        EXPECT_EQ(back[5].data, items[5].data);
        std::vector<std::string> arguments{"list"};
        for (const auto& part : parts)
            arguments.push_back(part.string());
        const auto listed = test::runPythonReader(arguments);
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find("\"indexed_size\": 400,\n  \"changed\": true"), std::string::npos) << listed.out;
    }
}

TEST(CArchiveReader, RefusesPartsOfTheWrongArchiveOrPlace) {
    const fs::path folder = kiln::test::makeTempDir();
    CMemoryItemCursor first(mixedItems()), second(mixedItems());
    Compressors comp(true);
    CArchivingStream writerA(1, &first, comp.data.get(), comp.index.get());
    const auto a = test::writeParts(writerA, 50000, folder, "a");
    CArchivingStream writerB(1, &second, comp.data.get(), comp.index.get());
    const auto b = test::writeParts(writerB, 50000, folder, "b");
    ASSERT_GE(a.size(), 3u);
    ASSERT_NE(writerA.getArchiveId(), writerB.getArchiveId());

    CMultiPartFileStream files;
    files.setPartFile(a[0].string(), false);
    CArchiveReader reader(1, &files, true, true);
    files.setPartFile(b[1].string(), false);
    std::string message;
    EXPECT_EQ(errorCode([&] { reader.openPart(true); }, &message), 15);
    EXPECT_EQ(message, "ArchiveReader: wrong archive (id does not match).");

    CMultiPartFileStream again;
    again.setPartFile(a[0].string(), false);
    CArchiveReader ordered(1, &again, true, true);
    again.setPartFile(a[2].string(), false);
    std::uint32_t detail = 0;
    EXPECT_EQ(errorCode([&] { ordered.openPart(true); }, &message, &detail), 14);
    EXPECT_EQ(message, "CArchiveReader: wrong archive part.");
    EXPECT_EQ(detail, 2u);

    CMultiPartFileStream single;
    single.setPartFile(a[0].string(), false);
    CArchiveReader items(1, &single, true, true);
    ASSERT_TRUE(items.nextItem());
    ASSERT_TRUE(items.nextItem());  // "folder/empty"
    EXPECT_EQ(errorCode([&] { items.estimateLength(65536, nullptr); }, &message), 1);
    EXPECT_EQ(message, "CArchiveReader: max part length must be infinite.");
    EXPECT_EQ(items.estimateLength(kUnknown, nullptr), 0u);
}

TEST(ArchiveProbes, RecogniseArchivesAndNothingElse) {
    const fs::path folder = kiln::test::makeTempDir();
    kiln::test::writeText(folder / "short", "CRVBA");
    kiln::test::writeText(folder / "other", "CRVBACKUPnot a chunk header at all");
    ArchiveFileFlags flags;
    EXPECT_FALSE(isArchiveFile((folder / "short").string(), "CRVBACKUP", flags));
    EXPECT_FALSE(isArchiveFile((folder / "other").string(), "CRVBACKUP", flags));
    EXPECT_FALSE(isArchiveFile((folder / "missing").string(), "CRVBACKUP", flags));
    CMemoryItemCursor cursor({});
    Compressors comp(true);
    CArchivingStream writer(1, &cursor, comp.data.get(), comp.index.get());
    const auto parts = test::writeParts(writer, kUnknown, folder);
    EXPECT_TRUE(isArchiveFile(parts[0].string(), "CRVBACKUP", flags));
    EXPECT_TRUE(flags.valid);
    EXPECT_FALSE(flags.encrypted);
    CMultiPartFileStream files;
    CIndexedArchiveReader indexed(1, &files);
    files.setPartFile(parts[0].string(), false);
    EXPECT_FALSE(indexed.loadIndexPart());
}

}  // namespace
}  // namespace crvarc
