// Encrypted parts: key records and passwords, the data packages and their sizes, seeking in the
// plaintext, damaged headers; OpenSSL's and Python's own code check the key derivation and the bytes.
#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CArchivingStream.h"
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CDecryptingStream.h"
#include "backupsyncerlib/archive/CEncryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CMultiPartFileStream.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/CZLibCompressor.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/OpenEncryptedArchive.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace crvarc {
namespace {

namespace fs = std::filesystem;

// A multi-part stream over parts held in memory; their lengths may be told or kept back.
class CPartsInMemory : public IMultiPartStream {
public:
    CPartsInMemory(std::vector<std::string> parts, bool tellLength) : parts_(std::move(parts)), tell_(tellLength) {}
    std::size_t read(void* buffer, std::size_t count) override {
        const std::string& part = parts_.at(static_cast<std::size_t>(index_));
        const std::size_t n = std::min(count, part.size() - position_);
        if (buffer)
            std::memcpy(buffer, part.data() + position_, n);
        position_ += n;
        return n;
    }
    std::uint64_t skip(std::uint64_t count) override { return read(nullptr, static_cast<std::size_t>(count)); }
    bool isEndOfPart() override { return index_ >= 0 && position_ == parts_[static_cast<std::size_t>(index_)].size(); }
    std::uint64_t getPartLength() override { return tell_ ? parts_.at(static_cast<std::size_t>(index_)).size() : kUnknown; }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return false; }
    void seek(std::uint64_t) override { throw CError(errc::NotSupported, "no seek"); }
    std::uint64_t getMinPartLength() override { return 1; }
    void beginPart(std::uint64_t) override {
        ++index_;
        position_ = 0;
    }
    int getPartIndex() override { return index_; }
    std::uint64_t getMaxPartLength() override { return kUnknown; }
    bool isEndOfStream() override { return isEndOfPart() && index_ + 1 == static_cast<int>(parts_.size()); }
    std::uint64_t estimateLength(std::uint64_t, int* count) override {
        if (count)
            *count = -1;
        return kUnknown;
    }
    std::uint64_t getTotalPosition() override { return 0; }
    std::uint64_t getOuterPartLength(std::uint64_t) override { return kUnknown; }

private:
    std::vector<std::string> parts_;
    bool tell_;
    int index_ = -1;
    std::size_t position_ = 0;
};

struct Encryption {
    CAESBlockCipher cipher{2};
    CSHA1Hash hash;
    CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver{16, 2048};
    CSecureRandomDataGenerator random;
};

std::vector<fs::path> encryptParts(IMultiPartStream& inner, const std::vector<const char*>& passwords,
                                   const fs::path& folder, std::uint64_t maxPart = kUnknown,
                                   std::uint64_t packageSize = 65536) {
    Encryption e;
    CEncryptingStream stream(1, &inner, &e.cipher, &e.hash, &e.random, packageSize);
    for (const char* password : passwords)
        stream.addKeyRecord(&e.cipher, &e.deriver, password);
    return test::writeParts(stream, maxPart, folder, "enc");
}

std::string decryptAll(const std::vector<fs::path>& parts, const char* password) {
    CMultiPartFileStream files;
    files.setPartFile(parts[0].string(), parts.size() == 1);
    CDecryptingStream stream(1, &files);
    Encryption e;
    if (!unlockArchive(stream, e.cipher, e.hash, password))
        throw CError(errc::InvalidArgument, "wrong password");
    std::string out;
    std::vector<char> buffer(7000);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            files.setPartFile(parts[i].string(), i + 1 == parts.size());
        stream.beginPart(kUnknown);
        while (std::size_t got = stream.read(buffer.data(), buffer.size()))
            out.append(buffer.data(), got);
        EXPECT_TRUE(stream.isEndOfPart());
    }
    EXPECT_TRUE(stream.isEndOfStream());
    return out;
}

// The content of the part's first chunk when it has the id; the length of "ENCD" from its trailer.
std::vector<std::uint8_t> chunkContent(const fs::path& part, const char* id, std::uint64_t* encdLength = nullptr) {
    CMultiPartFileStream file;
    file.setPartFile(part.string(), true);
    file.beginPart(kUnknown);
    CChunkReader reader(&file);
    if (encdLength) {
        std::uint64_t position = file.getPartLength();
        while (position >= 36) {
            file.seek(position - 16);
            reader.readTrailerOnly();
            if (reader.isId("ENCD"))
                *encdLength = reader.getLength();
            position -= reader.getLength() + 36;
        }
        return {};
    }
    if (!reader.openChunk() || !reader.isId(id))
        return {};
    std::vector<std::uint8_t> content(static_cast<std::size_t>(reader.getLength()));
    reader.read(content.data(), content.size());
    return content;
}

// Replaces bytes inside a chunk's content and gives the chunk right CRCs again.
void patchChunk(const fs::path& part, std::size_t chunkStart, std::size_t contentOffset, const std::string& bytes) {
    auto data = kiln::test::readFile(part);
    std::uint8_t* chunk = data.data() + 9 + chunkStart;
    const std::uint64_t length = readU64(chunk + 4);
    std::memcpy(chunk + 16 + contentOffset, bytes.data(), bytes.size());
    writeChunkTrailer(chunk + 16 + length, reinterpret_cast<const char*>(chunk), length,
                      crc32Update(0, chunk + 16, static_cast<std::size_t>(length)));
    kiln::test::writeFile(part, data.data(), data.size());
}

TEST(CEncryptingStream, WritesOneKeyRecordOf147BytesPerPassword) {
    const fs::path folder = kiln::test::makeTempDir();
    for (std::size_t count : {1u, 2u}) {
        CPartsInMemory inner({"plain part"}, true);
        std::vector<const char*> passwords{"first"};
        if (count == 2)
            passwords.push_back("second");
        const auto parts = encryptParts(inner, passwords, folder);
        const auto header = chunkContent(parts[0], "ENCH");
        EXPECT_EQ(header.size(), 76 + 147 * count);
        for (const char* password : passwords)
            EXPECT_EQ(decryptAll(parts, password), "plain part");
        EXPECT_THROW(decryptAll(parts, "third"), CError);
    }
}

TEST(CEncryptingStream, CutsThePlaintextIntoPackagesOfTheRightSizes) {
    const fs::path folder = kiln::test::makeTempDir();
    struct Case {
        std::size_t plain;
        std::uint64_t encd;
    };
    // P = 64: an empty part is one empty last package; k * P bytes end in a flagged full package.
    const Case cases[] = {{0, 13}, {1, 16 + 13}, {64, 64 + 13}, {128, 69 + 64 + 13}, {100, 69 + 48 + 13}};
    for (const auto& c : cases) {
        for (bool tell : {true, false}) {
            const std::string plain = test::testBytes(c.plain, 4);
            CPartsInMemory inner({plain}, tell);
            const auto parts = encryptParts(inner, {"pw"}, folder, kUnknown, 64);
            std::uint64_t encd = 0;
            chunkContent(parts[0], "NONE", &encd);
            EXPECT_EQ(encd, c.encd) << c.plain;
            EXPECT_EQ(decryptAll(parts, "pw"), plain) << c.plain << tell;
        }
    }
}

TEST(CDecryptingStream, SeeksAnywhereInThePlaintext) {
    const fs::path folder = kiln::test::makeTempDir();
    const std::string plain = test::testBytes(1000, 8);
    for (bool tell : {true, false}) {
        CPartsInMemory inner({plain}, tell);
        const auto parts = encryptParts(inner, {"pw"}, folder, kUnknown, 64);
        CMultiPartFileStream files;
        files.setPartFile(parts[0].string(), true);
        CDecryptingStream stream(1, &files);
        Encryption e;
        ASSERT_TRUE(unlockArchive(stream, e.cipher, e.hash, "pw"));
        stream.beginPart(kUnknown);
        ASSERT_TRUE(stream.canSeek());  // the payload size comes from "ENCT" when "ENCH" lacks it
        for (std::uint64_t at : {0u, 5u, 16u, 63u, 64u, 65u, 128u, 500u, 999u}) {
            stream.seek(at);
            char got[40] = {};
            const std::size_t n = stream.read(got, sizeof got);
            EXPECT_EQ(std::string(got, n), plain.substr(at, 40)) << at;
        }
        stream.seek(1000);
        char c = 0;
        EXPECT_EQ(stream.read(&c, 1), 0u);
        EXPECT_TRUE(stream.isEndOfPart());
        EXPECT_THROW(stream.seek(1001), CError);
    }
}

TEST(CDecryptingStream, RefusesDamagedOrHostileHeaders) {
    const fs::path folder = kiln::test::makeTempDir();
    CPartsInMemory inner({"first part", "second part"}, true);
    const auto parts = encryptParts(inner, {"pw"}, folder);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(decryptAll(parts, "pw"), "first partsecond part");

    // A later part that names another hash.
    const auto hashAt = 4 + 3 + 4 + 4 + 4;  // the text of the hash name
    patchChunk(parts[1], 0, hashAt, "SHA-2");
    try {
        decryptAll(parts, "pw");
        FAIL();
    } catch (const CError& e) {
        EXPECT_EQ(e.getCode(), 5);
        EXPECT_STREQ(e.getMessage(), "CDecryptingStream: part uses different hash algorithm");
    }

    // An iteration count far beyond any real one is refused before any key is derived.
    const std::size_t iterationsAt = 7 + 4 + 4 + 9 + 4 + 4 + 7 + 4 + 4 + 28;
    std::string huge(4, '\0');
    writeU32(reinterpret_cast<std::uint8_t*>(huge.data()), CDecryptingStream::kMaxIterationCount + 1);
    patchChunk(parts[0], 0, iterationsAt, huge);
    CMultiPartFileStream files;
    files.setPartFile(parts[0].string(), false);
    CDecryptingStream stream(1, &files);
    try {
        stream.prepare();
        FAIL();
    } catch (const CError& e) {
        EXPECT_STREQ(e.getMessage(), "CDecryptingStream: invalid key deriver iteration count");
    }
}

TEST(CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver, MatchesOpenSslKdf) {
    KILN_REQUIRE_TOOL("openssl");
    const std::uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, 2048);
    std::uint8_t key[32];
    deriver.deriveKey(reinterpret_cast<const char*>(u8"p\u00e4ssword"), salt, key, 32);
    const auto result = kiln::test::runTool({"openssl", "kdf", "-keylen", "32", "-kdfopt", "digest:SHA1", "-kdfopt",
                                             reinterpret_cast<const char*>(u8"pass:p\u00e4ssword"), "-kdfopt",
                                             "hexsalt:0102030405060708090a0b0c0d0e0f10", "-kdfopt", "iter:2048", "PBKDF2"});
    ASSERT_TRUE(result.ok()) << result.err;
    std::string hex;
    for (std::uint8_t b : key) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X:", b);
        hex += two;
    }
    hex.pop_back();
    EXPECT_EQ(result.out.substr(0, hex.size()), hex);
}

TEST(CEncryptingStream, ArchivesReadByThePythonReaderWithEitherPassword) {
    const fs::path folder = kiln::test::makeTempDir();
    std::vector<test::MemoryItem> items;
    items.push_back({2, "docs", "", 1, {}});
    items.push_back({1, "docs/a.txt", test::testBytes(150000, 1), 2, {}});
    items.push_back({1, "docs/b.txt", "", 3, {}});
    test::CMemoryItemCursor cursor(items);
    CZLibCompressor data, index;
    CArchivingStream writer(1, &cursor, &data, &index);
    const auto parts = encryptParts(writer, {"alpha", "beta"}, folder, 60000);
    ASSERT_GE(parts.size(), 2u);
    for (const auto& part : parts)
        EXPECT_LE(fs::file_size(part) - 9, 60000u);
    for (const char* password : {"alpha", "beta"}) {
        const auto back = test::readArchive(parts, password);
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[1].data, items[1].data);
        std::vector<std::string> arguments{"--password", password, "list"};
        for (const auto& part : parts)
            arguments.push_back(part.string());
        const auto listed = test::runPythonReader(arguments);
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_NE(listed.out.find("docs/a.txt"), std::string::npos);
    }
    std::vector<std::string> wrong{"--password", "gamma", "list"};
    for (const auto& part : parts)
        wrong.push_back(part.string());
    EXPECT_EQ(test::runPythonReader(wrong).exitCode, 2);
}

}  // namespace
}  // namespace crvarc
