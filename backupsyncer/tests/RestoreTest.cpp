// Backing up folder trees and restoring them: identical trees (diff, find), sparse files, unsafe
// archives that must not write outside the target, and damaged archives that cost only what they touch.
#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CArchiveRestorer.h"
#include "backupsyncerlib/archive/CArchivingStream.h"
#include "backupsyncerlib/archive/CEncryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CFolderItemCursor.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/CZLibCompressor.h"
#include "backupsyncerlib/archive/ItemProperties.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace crvarc {
namespace {

namespace fs = std::filesystem;

void writeAt(const fs::path& path, const std::string& data, off_t offset = 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, data.data(), data.size(), offset), static_cast<ssize_t>(data.size()));
    ::close(fd);
}

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A tree of the kinds of things a backup meets.
fs::path makeTree(const fs::path& root, bool withHugeSparseFile) {
    const fs::path tree = root / "tree";
    fs::create_directories(tree / "docs" / "deep" / "er");
    fs::create_directories(tree / utf8(u8"M\u00fcsik \u00e9t\u00e9 \u97f3\u697d"));
    fs::create_directories(tree / "empty folder");
    writeAt(tree / "empty file", "");
    writeAt(tree / "docs" / "letter.txt", "Dear reader,\n" + test::testBytes(5000, 1));
    writeAt(tree / "docs" / "deep" / "er" / "random.bin", test::testBytes(300000, 2));
    writeAt(tree / utf8(u8"M\u00fcsik \u00e9t\u00e9 \u97f3\u697d") / utf8(u8"\u6b4c.txt"), "la la la");
    writeAt(tree / "run.sh", "#!/bin/sh\necho hi\n");
    ::chmod((tree / "run.sh").c_str(), 0755);
    writeAt(tree / "readonly.txt", "keep");
    ::chmod((tree / "readonly.txt").c_str(), 0444);
    ::chmod((tree / "docs" / "deep").c_str(), 0700);
    fs::create_symlink("docs/letter.txt", tree / "relative link");
    fs::create_symlink("/nonexistent/absolute/target", tree / "dangling link");
    fs::create_directory_symlink("docs", tree / "folder link");
    if (withHugeSparseFile) {
        writeAt(tree / "sparse.img", "start", 0);
        writeAt(tree / "sparse.img", "middle", 2ll << 30);
        writeAt(tree / "sparse.img", "end", (5ll << 30) - 3);
    }
    return tree;
}

std::vector<fs::path> backUp(const fs::path& tree, const fs::path& folder, std::uint64_t maxPart,
                             const char* password = nullptr) {
    CFolderItemCursor cursor(tree.string());
    CZLibCompressor data, index;
    CArchivingStream writer(1, &cursor, &data, &index);
    if (!password)
        return test::writeParts(writer, maxPart, folder);
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver;
    CSecureRandomDataGenerator random;
    CEncryptingStream encrypting(1, &writer, &cipher, &hash, &random);
    encrypting.addKeyRecord(&cipher, &deriver, password);
    return test::writeParts(encrypting, maxPart, folder);
}

RestoreResult restoreInto(const std::vector<fs::path>& parts, const fs::path& target, const char* password = nullptr) {
    std::vector<std::string> files;
    for (const auto& part : parts)
        files.push_back(part.string());
    CArchiveRestorer restorer(files, target.string());
    if (password)
        restorer.setPassword(password);
    return restorer.restore();
}

// Name, type, mode, size, modification time in nanoseconds and link target of every entry.
std::string listing(const fs::path& tree) {
    const auto result = kiln::test::runTool({"find", tree.string(), "-mindepth", "1", "-printf", "%P|%y|%m|%s|%T@|%l\n"});
    EXPECT_TRUE(result.ok()) << result.err;
    std::vector<std::string> lines;
    std::string line;
    for (char c : result.out) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

void expectSameTree(const fs::path& original, const fs::path& restored) {
    const auto diff = kiln::test::runTool({"diff", "-r", "--no-dereference", original.string(), restored.string()});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err;
    EXPECT_EQ(listing(original), listing(restored));
}

std::string problemsOf(const RestoreResult& result) {
    std::string text;
    for (const auto& p : result.problems)
        text += p.path + ": " + std::to_string(p.code) + " " + p.message + "\n";
    return text;
}

TEST(CArchiveRestorer, RestoresTreesIdenticallyPlainEncryptedAndInParts) {
    KILN_REQUIRE_TOOL("diff");
    KILN_REQUIRE_TOOL("find");
    const fs::path root = kiln::test::makeTempDir();
    const fs::path tree = makeTree(root, false);
    struct Case {
        const char* name;
        std::uint64_t maxPart;
        const char* password;
    };
    const Case cases[] = {{"one part", kUnknown, nullptr}, {"parts", 60000, nullptr}, {"encrypted parts", 70000, "secret"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = root / c.name;
        fs::create_directories(work / "parts");
        const auto parts = backUp(tree, work / "parts", c.maxPart, c.password);
        const auto result = restoreInto(parts, work / "restored", c.password);
        EXPECT_TRUE(result.problems.empty()) << problemsOf(result);
        expectSameTree(tree, work / "restored");
        // The independent reader extracts the same bytes.
        std::vector<std::string> arguments;
        if (c.password)
            arguments = {"--password", c.password};
        arguments.push_back("extract");
        arguments.push_back((work / "python").string());
        for (const auto& part : parts)
            arguments.push_back(part.string());
        const auto extracted = test::runPythonReader(arguments);
        ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
        const auto diff = kiln::test::runTool({"diff", "-r", "--no-dereference", tree.string(), (work / "python").string()});
        EXPECT_EQ(diff.exitCode, 0) << diff.out;
    }
}

TEST(CArchiveRestorer, KeepsAFiveGibibyteSparseFileSparse) {
    const fs::path root = kiln::test::makeTempDir();
    const fs::path tree = makeTree(root, true);
    const auto started = std::chrono::steady_clock::now();
    const auto parts = backUp(tree, root, kUnknown);
    const auto backedUp = std::chrono::steady_clock::now();
    std::uint64_t archived = 0;
    for (const auto& part : parts)
        archived += fs::file_size(part);
    EXPECT_LT(archived, 64u << 20);
    const auto result = restoreInto(parts, root / "restored");
    const auto restored = std::chrono::steady_clock::now();
    std::printf("backup %.1f s, restore %.1f s\n", std::chrono::duration<double>(backedUp - started).count(),
                std::chrono::duration<double>(restored - backedUp).count());
    EXPECT_TRUE(result.problems.empty()) << problemsOf(result);
    struct stat info {};
    ASSERT_EQ(::stat((root / "restored" / "sparse.img").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 5ll << 30);
    EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the restored file is not sparse";
    const auto same = kiln::test::runTool({"python3", std::string(KILN_SOURCE_DIR) + "/backupsyncer/tests/sparse_cmp.py",
                                           (tree / "sparse.img").string(), (root / "restored" / "sparse.img").string()});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
    EXPECT_EQ(listing(tree), listing(root / "restored"));
}

std::string posixLink(const std::string& target) {
    PosixAttributes a;
    a.mode = S_IFLNK | 0777;
    a.linkTarget = target;
    const auto bytes = encodePosixAttributes(a);
    return std::string(bytes.begin(), bytes.end());
}

TEST(CArchiveRestorer, NeverWritesOutsideTheTargetFolder) {
    const fs::path root = kiln::test::makeTempDir();
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    fs::create_directories(root / "target");
    fs::create_directory_symlink(outside, root / "target" / "planted");
    std::vector<test::MemoryItem> items;
    items.push_back({1, "../escaped", "x", 0, {}});
    items.push_back({1, (outside / "absolute").string(), "x", 0, {}});
    items.push_back({1, "fine/../../escaped2", "x", 0, {}});
    items.push_back({1, "./dot", "x", 0, {}});
    items.push_back({1, "double//slash", "x", 0, {}});
    items.push_back({1, "escape link", "", 0, {}, {{kPosixPropertyKey, posixLink(outside.string())}}});
    items.push_back({1, "escape link/through", "x", 0, {}});
    items.push_back({1, "planted/through", "x", 0, {}});
    items.push_back({2, "planted", "", 0, {}});
    items.push_back({1, "planted/again", "x", 0, {}});
    items.push_back({1, "kept.txt", "all fine", 0, {}});
    test::CMemoryItemCursor cursor(items);
    CZLibCompressor data, index;
    CArchivingStream writer(1, &cursor, &data, &index);
    const auto parts = test::writeParts(writer, kUnknown, root);
    const auto result = restoreInto(parts, root / "target");
    EXPECT_TRUE(fs::is_empty(outside)) << "something was written outside the target";
    EXPECT_EQ(kiln::test::readText(root / "target" / "kept.txt"), "all fine");
    EXPECT_TRUE(fs::is_symlink(root / "target" / "escape link"));
    std::size_t refused = 0;
    for (const auto& problem : result.problems)
        refused += problem.code == errc::InvalidData || problem.code == errc::CannotOpen;
    EXPECT_EQ(refused, 9u) << problemsOf(result);
}

std::string windowsAttributes(std::uint32_t attributes) {
    std::string bytes(8, '\0');
    writeU32(reinterpret_cast<std::uint8_t*>(bytes.data()), attributes);
    writeU32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 4, 0xFFFFFFFFu);  // no security descriptor
    return bytes;
}

TEST(CArchiveRestorer, WindowsItemsGetModesFromTheirReadOnlyFlagAndTheirArchiveTimes) {
    const fs::path root = kiln::test::makeTempDir();
    // 2001-09-09 01:46:40 UTC, in nanoseconds since 1900.
    const std::uint64_t at = (1000000000ull + 2208988800ull) * 1000000000ull + 500;
    std::vector<test::MemoryItem> items;
    items.push_back({1, "read only.txt", "kept", at, {}, {{kWindowsPropertyKey, windowsAttributes(kWinAttrReadOnly | 0x20)}}});
    items.push_back({1, "writable.txt", "free", at, {}, {{kWindowsPropertyKey, windowsAttributes(0x20)}}});
    items.push_back({1, "bare.txt", "none", at, {}});
    items.push_back({2, "locked folder", "", at, {}, {{kWindowsPropertyKey, windowsAttributes(kWinAttrReadOnly | kWinAttrDirectory)}}});
    items.push_back({2, "open folder", "", at, {}, {{kWindowsPropertyKey, windowsAttributes(kWinAttrDirectory)}}});
    test::CMemoryItemCursor cursor(items);
    CZLibCompressor data, index;
    CArchivingStream writer(1, &cursor, &data, &index);
    const auto parts = test::writeParts(writer, kUnknown, root);
    const auto result = restoreInto(parts, root / "restored");
    EXPECT_TRUE(result.problems.empty()) << problemsOf(result);
    const struct {
        const char* name;
        mode_t mode;
    } expected[] = {{"read only.txt", 0444}, {"writable.txt", 0644}, {"bare.txt", 0644},
                    {"locked folder", 0555}, {"open folder", 0755}};
    for (const auto& e : expected) {
        struct stat info {};
        ASSERT_EQ(::stat((root / "restored" / e.name).c_str(), &info), 0) << e.name;
        EXPECT_EQ(info.st_mode & 07777, e.mode) << e.name;
        EXPECT_EQ(info.st_mtim.tv_sec, 1000000000) << e.name;
        EXPECT_EQ(info.st_mtim.tv_nsec, 500) << e.name;
    }
    EXPECT_EQ(kiln::test::readText(root / "restored" / "read only.txt"), "kept");
}

TEST(CArchiveRestorer, DamageCostsOnlyWhatItTouches) {
    const fs::path root = kiln::test::makeTempDir();
    std::vector<test::MemoryItem> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({1, "file" + std::to_string(i), test::testBytes(30000, static_cast<std::uint32_t>(i)), 0, {}});
    const auto write = [&](const fs::path& folder, const char* password) {
        fs::create_directories(folder);
        test::CMemoryItemCursor cursor(items);
        CZLibCompressor data, index;
        CArchivingStream writer(1, &cursor, &data, &index);
        if (!password)
            return test::writeParts(writer, 50000, folder);
        CAESBlockCipher cipher;
        CSHA1Hash hash;
        CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver;
        CSecureRandomDataGenerator random;
        CEncryptingStream encrypting(1, &writer, &cipher, &hash, &random);
        encrypting.addKeyRecord(&cipher, &deriver, password);
        return test::writeParts(encrypting, 50000, folder);
    };
    const auto other = write(root / "other", nullptr);
    struct Case {
        const char* name;
        const char* password;
        std::function<void(std::vector<fs::path>&)> damage;
        int code;
    };
    const auto flip = [](const fs::path& part, std::uint64_t at) {
        auto bytes = kiln::test::readFile(part);
        bytes.at(static_cast<std::size_t>(at)) ^= 0x10;
        kiln::test::writeFile(part, bytes.data(), bytes.size());
    };
    const std::vector<Case> cases = {
        {"flipped byte in item data", nullptr, [&](auto& p) { flip(p[2], fs::file_size(p[2]) / 2); }, errc::InvalidData},
        {"flipped byte in a part header", nullptr, [&](auto& p) { flip(p[3], 9 + 20); }, errc::InvalidData},
        {"flipped byte in encrypted data", "pw", [&](auto& p) { flip(p[2], fs::file_size(p[2]) / 2); }, errc::InvalidData},
        {"truncated part", nullptr, [&](auto& p) { fs::resize_file(p[2], fs::file_size(p[2]) - 5000); }, errc::UnexpectedEnd},
        {"part of another archive", nullptr, [&](auto& p) { p[3] = other[3]; }, errc::WrongArchive},
        {"part in the wrong place", nullptr, [&](auto& p) { std::swap(p[3], p[4]); }, errc::WrongPart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path work = root / c.name;
        auto parts = write(work / "parts", c.password);
        ASSERT_GE(parts.size(), 6u);
        c.damage(parts);
        const auto result = restoreInto(parts, work / "restored", c.password);
        bool found = false;
        for (const auto& p : result.problems)
            found = found || p.code == c.code;
        EXPECT_TRUE(found) << problemsOf(result);
        // Items of the parts before and after the damage come back whole; none comes back broken.
        EXPECT_GE(result.itemsRestored, 6u) << problemsOf(result);
        for (const auto& item : items) {
            const fs::path restored = work / "restored" / item.path;
            if (fs::exists(restored)) {
                EXPECT_EQ(kiln::test::readText(restored), item.data) << item.path;
            }
        }
        EXPECT_TRUE(fs::exists(work / "restored" / "file0"));
        EXPECT_TRUE(fs::exists(work / "restored" / "file11"));
    }
    // In one part, damage in one compressed stream leaves the items of the later streams readable.
    {
        const fs::path work = root / "one part";
        fs::create_directories(work);
        test::CMemoryItemCursor cursor(items);
        CZLibCompressor data, index;
        CArchivingStream writer(1, &cursor, &data, &index, 40000);  // a new stream every other item
        const auto parts = test::writeParts(writer, kUnknown, work);
        flip(parts[0], 9 + 200);
        const auto result = restoreInto(parts, work / "restored");
        EXPECT_FALSE(result.problems.empty());
        EXPECT_GE(result.itemsRestored, 10u) << problemsOf(result);
        EXPECT_EQ(kiln::test::readText(work / "restored" / "file11"), items[11].data);
    }
    const auto parts = write(root / "wrong password", "right");
    try {
        restoreInto(parts, root / "wrong password" / "restored", "wrong");
        FAIL();
    } catch (const CError& e) {
        EXPECT_EQ(e.getCode(), errc::InvalidArgument);
    }
}

}  // namespace
}  // namespace crvarc
