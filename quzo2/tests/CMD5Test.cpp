// MD5 digests of streams, texts and files, checked against md5sum.
#include "minicrypt/hashlib/CMD5.h"

#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "quzo2/common/MediaTempFile.h"

using namespace quzo2test;
using minicrypt::hashlib::CMD5;

namespace {

// A memory stream that counts its reads.
class CCountingStream : public zimra::CMemoryIOStream {
public:
    explicit CCountingStream(const zimra::P<zimra::IMemoryBlock>& block) : zimra::CMemoryIOStream(block) {}
    int32_t read(void* destination, int32_t n) override {
        ++reads;
        return zimra::CMemoryIOStream::read(destination, n);
    }
    int32_t reads = 0;
};

}  // namespace

TEST(CMD5, DigestsMatchMd5sum) {
    QUZO2_REQUIRE_TOOL("md5sum", "coreutils");
    EXPECT_EQ(utf8(minicrypt::hashlib::createMD5Hash()->getDigestString()), "d41d8cd98f00b204e9800998ecf8427e");

    const std::string text = "Kiln Works \xc3\xa9t\xc3\xa9 \xe2\x98\x83";  // UTF-8
    auto fromString = minicrypt::hashlib::createMD5Hash();
    fromString->updateFromString(zimra::fromUTF8(text));
    auto fromStream = minicrypt::hashlib::createMD5Hash();
    fromStream->updateFromStream(zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(text.size()), text.data()))));
    const std::string expected = kiln::test::runTool({"md5sum"}, text).out.substr(0, 32);
    EXPECT_EQ(utf8(fromString->getDigestString()), expected);
    EXPECT_EQ(utf8(fromStream->getDigestString()), expected);
}

TEST(CMD5, LargeStreamsAndFiles) {
    QUZO2_REQUIRE_TOOL("md5sum", "coreutils");
    std::string bytes(CMD5::kReadSize + 1, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + 7);
    auto stream = zimra::create<CCountingStream>(
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data()));
    auto hash = zimra::create<CMD5>();
    hash->updateFromStream(stream);
    EXPECT_EQ(stream->reads, 3);  // 1,048,576 bytes, 1 byte, then the end
    const auto path = kiln::test::makeTempDir("md5") / "data.bin";
    kiln::test::writeFile(path, bytes.data(), bytes.size());
    const std::string expected = kiln::test::runTool({"md5sum", path.string()}).out.substr(0, 32);
    EXPECT_EQ(utf8(hash->getDigestString()), expected);
    auto fromFile = minicrypt::hashlib::createMD5Hash();
    fromFile->updateFromFile(uriOf(path));
    EXPECT_EQ(utf8(fromFile->getDigestString()), expected);
    auto missing = minicrypt::hashlib::createMD5Hash();
    EXPECT_THROW(missing->updateFromFile(uriOf(path.parent_path() / "missing.bin")), zimra::CException);
    EXPECT_EQ(hash->getDigest()->getSize(), 16);
}

TEST(MediaTempFile, Suffix) {
    EXPECT_EQ(utf8(quzo2::common::getMediaTempFileSuffix()), ".crvmediafiletmp");
}
