// Package arithmetic, the compressors and the two reading layers that undo packaging and compression.
#include "backupsyncerlib/archive/CDecompressingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPackageBuilder.h"
#include "backupsyncerlib/archive/CUnpackagingStream.h"
#include "backupsyncerlib/archive/CXorCompressor.h"
#include "backupsyncerlib/archive/CXorDecompressor.h"
#include "backupsyncerlib/archive/CZLibCompressor.h"
#include "backupsyncerlib/archive/CZLibDecompressor.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/PackageSizes.h"

#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace crvarc {



namespace {

class CMemoryPart : public IPartStream {
public:
    explicit CMemoryPart(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        if (buffer)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    std::uint64_t skip(std::uint64_t count) override { return read(nullptr, static_cast<std::size_t>(count)); }
    bool isEndOfPart() override { return position_ == bytes_.size(); }
    std::uint64_t getPartLength() override { return bytes_.size(); }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return true; }
    void seek(std::uint64_t position) override { position_ = static_cast<std::size_t>(position); }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

std::string packaged(const std::string& payload, std::uint64_t P) {
    CPackageBuilder builder(P);
    std::string out;
    std::size_t at = 0;
    do {
        std::uint8_t* space = nullptr;
        std::uint64_t room = 0;
        builder.getFreeSpace(space, room);
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, payload.size() - at));
        std::memcpy(space, payload.data() + at, n);
        at += n;
        const bool last = at == payload.size();
        if (builder.add(n, last ? CPackageBuilder::EndOfItem : CPackageBuilder::NotLast) || last)
            out.append(reinterpret_cast<const char*>(builder.getPackageData()), builder.getPackageLength());
        if (last)
            break;
    } while (true);
    return out;
}

TEST(PackageSizes, MatchTheirInverse) {
    EXPECT_EQ(packagedSize(65536, 0), 13u);
    EXPECT_EQ(payloadFit(65536, 13), 0u);
    EXPECT_EQ(packagedSize(65536, 65536), 65549u);
    EXPECT_EQ(payloadFit(65536, 65549), 65536u);
    for (std::uint64_t n : {1ull, 100ull, 65535ull, 65537ull, 200000ull, 3 * 65536ull})
        EXPECT_EQ(payloadFit(65536, packagedSize(65536, n)), n) << n;
}

TEST(CUnpackagingStream, ReadsWhatTheBuilderPackaged) {
    for (std::size_t size : {0u, 1u, 99u, 100u, 101u, 1000u}) {
        const std::string payload = test::testBytes(size, 7);
        const std::string bytes = packaged(payload, 100);
        EXPECT_EQ(bytes.size(), packagedSize(100, size)) << size;
        CMemoryPart source(bytes);
        CUnpackagingStream stream(&source, 100, 1, 4, bytes.size(), false);
        EXPECT_EQ(stream.getPartLength(), size);
        std::string back(size + 1, '\0');
        EXPECT_EQ(stream.read(back.data(), size + 1), size);
        EXPECT_TRUE(stream.isEndOfPart()) << size;
        back.resize(size);
        EXPECT_EQ(back, payload);
    }
}

TEST(CUnpackagingStream, RefusesInconsistentLastPackages) {
    const std::string bytes = packaged(test::testBytes(150, 1), 100);
    {
        CMemoryPart source(bytes + "xx");
        CUnpackagingStream stream(&source, 100, 1, 4, bytes.size() + 2, false);
        std::string out(150, '\0');
        try {
            stream.read(out.data(), 150);
            FAIL();
        } catch (const CError& e) {
            EXPECT_STREQ(e.getMessage(), "CUnpackagingStream: last package ends too early.");
        }
    }
    {
        std::string damaged = bytes;
        damaged[120] ^= 4;
        CMemoryPart source(damaged);
        CUnpackagingStream stream(&source, 100, 1, 4, kUnknown, false);
        std::string out(150, '\0');
        EXPECT_THROW(stream.read(out.data(), 150), CError);
    }
}

TEST(CUnpackagingStream, SeeksToTheExactEndOfAFullLastPackage) {
    const std::string payload = test::testBytes(200, 3);
    const std::string bytes = packaged(payload, 100);
    CMemoryPart source(bytes);
    CUnpackagingStream stream(&source, 100, 1, 4, bytes.size(), false);
    ASSERT_TRUE(stream.canSeek());
    stream.seek(150);
    char c = 0;
    ASSERT_EQ(stream.read(&c, 1), 1u);
    EXPECT_EQ(c, payload[150]);
    stream.seek(200);
    EXPECT_EQ(stream.read(&c, 1), 0u);
    EXPECT_TRUE(stream.isEndOfPart());
}

std::string compressAll(ICompressor& compressor, const std::string& input) {
    compressor.begin();
    std::string out;
    char buffer[1000];
    compressor.setInput(input.data(), input.size());
    for (;;) {
        const std::size_t got = compressor.readOutput(buffer, sizeof buffer);
        out.append(buffer, got);
        if (got > 0)
            continue;
        if (!compressor.isFinishing()) {
            compressor.finish();
            continue;
        }
        if (compressor.readOutput(buffer, sizeof buffer) == 0)
            break;
    }
    compressor.end();
    return out;
}

TEST(Compressors, RoundTripThroughTheDecompressingStream) {
    CZLibCompressor zlibCompressor;
    CXorCompressor xorCompressor;
    CZLibDecompressor zlibDecompressor;
    CXorDecompressor xorDecompressor;
    struct Pair {
        ICompressor* compressor;
        IDecompressor* decompressor;
    };
    for (const Pair& pair : {Pair{&zlibCompressor, &zlibDecompressor}, Pair{&xorCompressor, &xorDecompressor}}) {
        for (std::size_t size : {0u, 1u, 5000u, 300000u}) {
            const std::string input = test::testBytes(size, 11);
            const std::string compressed = compressAll(*pair.compressor, input);
            if (pair.compressor == &xorCompressor)
                EXPECT_EQ(compressed.size(), size);
            else
                EXPECT_LE(compressed.size(), pair.compressor->getMaxCompressedSize(size));
            CMemoryPart source(compressed);
            CDecompressingStream stream(&source, kUnknown, pair.decompressor, 4096);
            std::string back(size + 10, '\0');
            EXPECT_EQ(stream.read(back.data(), back.size()), size) << pair.compressor->getName() << size;
            back.resize(size);
            EXPECT_EQ(back, input);
        }
    }
    EXPECT_TRUE(compressAll(xorCompressor, "").empty());
    EXPECT_FALSE(compressAll(zlibCompressor, "").empty());
}

TEST(CZLibCompressor, MaxInputSizeNeverExceedsTheBound) {
    CZLibCompressor zlib;
    std::mt19937_64 rng(5);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t m = i < 100 ? static_cast<std::uint64_t>(i) : rng() % (1ull << (rng() % 40));
        const std::uint64_t g = zlib.getMaxInputSize(m);
        if (g > 0) {
            EXPECT_LE(zlib.getMaxCompressedSize(g), m) << m;
        }
    }
    EXPECT_EQ(zlib.getMaxCompressedSize(0x80000000ull),
              CZLibCompressor::bound(0x7FFFFFFF) + CZLibCompressor::bound(1));
}

TEST(CDecompressingStream, RefusesATruncatedZlibStream) {
    CZLibCompressor zlib;
    const std::string compressed = compressAll(zlib, test::testBytes(10000, 2));
    CMemoryPart source(compressed.substr(0, compressed.size() / 2));
    CZLibDecompressor inflater;
    CDecompressingStream stream(&source, kUnknown, &inflater);
    std::string out(20000, '\0');
    EXPECT_THROW(stream.read(out.data(), out.size()), CError);
}

}  // namespace
}  // namespace crvarc
