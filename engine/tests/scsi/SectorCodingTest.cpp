// Byte order, raw CD sectors (EDC, P/Q parity, scrambling), WAV header, block ring, MSF conversions, track lists.
#include "scsi/devices/BlockRing.h"
#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/CdSector.h"
#include "scsi/devices/TrackList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1, written here independently of the encoder's tables.
std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
        b >>= 1;
    }
    return product;
}

// Syndromes of one Reed-Solomon code word v0..vn-1 (highest power first): S0 = sum v_i,
// S1 = sum alpha^(n-1-i) v_i. A valid ECMA-130 P or Q word has both zero.
std::pair<std::uint8_t, std::uint8_t> Syndromes(const std::vector<std::uint8_t>& word) {
    std::uint8_t s0 = 0, s1 = 0;
    for (std::uint8_t v : word) {
        s0 ^= v;
        s1 = static_cast<std::uint8_t>(GfMul(s1, 2) ^ v);
    }
    return {s0, s1};
}

// Bitwise reflected CRC of polynomial D8018001h from 0.
std::uint32_t BitwiseEdc(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0);
    }
    return crc;
}

std::uint32_t StoredEdc(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Checks every P column and Q diagonal of the 2340 bytes from sector byte 12.
void ExpectValidParity(const std::uint8_t* sector) {
    const std::uint8_t* data = sector + 12;
    for (int column = 0; column < 86; ++column) {
        std::vector<std::uint8_t> word;
        for (int row = 0; row < 26; ++row)
            word.push_back(data[column + 86 * row]);
        auto [s0, s1] = Syndromes(word);
        ASSERT_EQ(s0, 0) << "P column " << column;
        ASSERT_EQ(s1, 0) << "P column " << column;
    }
    for (int diagonal = 0; diagonal < 52; ++diagonal) {
        std::vector<std::uint8_t> word;
        int start = (diagonal / 2) * 86 + (diagonal % 2);
        for (int k = 0; k < 43; ++k)
            word.push_back(data[(start + k * 88) % 2236]);
        word.push_back(data[2236 + diagonal]);
        word.push_back(data[2236 + 52 + diagonal]);
        auto [s0, s1] = Syndromes(word);
        ASSERT_EQ(s0, 0) << "Q diagonal " << diagonal;
        ASSERT_EQ(s1, 0) << "Q diagonal " << diagonal;
    }
}

std::vector<std::uint8_t> PatternSector(unsigned seed) {
    std::vector<std::uint8_t> sector(2352);
    for (std::size_t i = 0; i < sector.size(); ++i)
        sector[i] = static_cast<std::uint8_t>((i * 131 + seed * 7) ^ (i >> 3));
    return sector;
}

TEST(ByteOrder, BigEndianFieldsAndOverlappingCopies) {
    std::uint8_t bytes[4] = {};
    scsi::WriteBE24(bytes, 0x123456);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    const std::uint8_t b256[4] = {0, 0, 1, 0};
    EXPECT_EQ(scsi::ReadBE32(b256), 256u);
    scsi::WriteBE16(bytes, 0xBEEF);
    EXPECT_EQ(scsi::ReadBE16(bytes), 0xBEEFu);
    scsi::WriteBE32(bytes, 0xDEADBEEF);
    EXPECT_EQ(scsi::ReadBE32(bytes), 0xDEADBEEFu);

    std::uint8_t buffer[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(scsi::OverlapCopy(buffer + 1, buffer, 9), 9);
    const std::uint8_t shifted[10] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(std::memcmp(buffer, shifted, 10), 0);
    EXPECT_EQ(scsi::OverlapCopy(buffer, buffer + 1, 0), 0);
}

TEST(CdSector, EdcIsTheReflectedCrcOfTheCdPolynomial) {
    const std::uint8_t abc[3] = {'a', 'b', 'c'};
    EXPECT_EQ(scsi::ComputeEdc(abc, 3), BitwiseEdc(abc, 3));
    std::vector<std::uint8_t> sector = PatternSector(1);
    EXPECT_EQ(scsi::ComputeEdc(sector.data(), 2064), BitwiseEdc(sector.data(), 2064));
    // Appending the EDC least significant byte first leaves a residue of zero.
    std::uint32_t edc = scsi::ComputeEdc(abc, 3);
    std::uint8_t message[7] = {'a', 'b', 'c', static_cast<std::uint8_t>(edc), static_cast<std::uint8_t>(edc >> 8),
                               static_cast<std::uint8_t>(edc >> 16), static_cast<std::uint8_t>(edc >> 24)};
    EXPECT_EQ(scsi::ComputeEdc(message, 7), 0u);
}

TEST(CdSector, HeadersCarryTheAbsoluteAddressInBcd) {
    struct Case {
        std::int32_t lba;
        std::uint8_t m, s, f;
    } cases[] = {{0, 0x00, 0x02, 0x00}, {-150, 0x00, 0x00, 0x00}, {99 * 4500 + 59 * 75 + 74 - 150, 0x99, 0x59, 0x74},
                 {4350, 0x01, 0x00, 0x00}};
    for (const Case& c : cases) {
        std::uint8_t sector[2352] = {};
        scsi::BuildSectorHeader(sector, c.lba, 1);
        EXPECT_EQ(sector[0], 0x00);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(sector[i], 0xFF);
        EXPECT_EQ(sector[11], 0x00);
        EXPECT_EQ(sector[12], c.m) << c.lba;
        EXPECT_EQ(sector[13], c.s) << c.lba;
        EXPECT_EQ(sector[14], c.f) << c.lba;
        EXPECT_EQ(sector[15], 1);
    }
}

TEST(CdSector, Mode1SectorsHaveValidEdcAndParity) {
    for (unsigned seed : {0u, 5u, 77u}) {
        std::vector<std::uint8_t> sector = PatternSector(seed);
        scsi::BuildSectorHeader(sector.data(), 1234, 1);
        scsi::EncodeMode1(sector.data());
        EXPECT_EQ(StoredEdc(sector.data() + 2064), BitwiseEdc(sector.data(), 2064));
        for (int i = 2068; i < 2076; ++i)
            EXPECT_EQ(sector[static_cast<std::size_t>(i)], 0);
        ExpectValidParity(sector.data());
    }
}

TEST(CdSector, Mode2FormsKeepTheHeaderAndCoverTheSubHeader) {
    std::vector<std::uint8_t> sector = PatternSector(9);
    scsi::BuildSectorHeader(sector.data(), 500, 2);
    std::vector<std::uint8_t> header(sector.begin(), sector.begin() + 16);
    scsi::EncodeMode2Form1(sector.data());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), sector.begin()));
    EXPECT_EQ(StoredEdc(sector.data() + 2072), BitwiseEdc(sector.data() + 16, 2056));
    // The parity is computed over a zero header.
    std::vector<std::uint8_t> zeroed = sector;
    std::memset(zeroed.data() + 12, 0, 4);
    ExpectValidParity(zeroed.data());

    std::vector<std::uint8_t> form2 = PatternSector(3);
    std::vector<std::uint8_t> untouched = form2;
    scsi::EncodeMode2Form2(form2.data());
    EXPECT_EQ(StoredEdc(form2.data() + 2348), BitwiseEdc(form2.data() + 16, 2332));
    EXPECT_TRUE(std::equal(form2.begin(), form2.begin() + 2348, untouched.begin()));
}

TEST(CdSector, ScramblingStartsWithTheStandardSequenceAndUndoesItself) {
    std::uint8_t zero[2352] = {};
    scsi::ScrambleSector(zero);
    EXPECT_EQ(zero[11], 0);
    EXPECT_EQ(zero[12], 0x01);
    EXPECT_EQ(zero[13], 0x80);
    EXPECT_EQ(zero[14], 0x00);
    EXPECT_EQ(zero[15], 0x60);

    std::vector<std::uint8_t> sector = PatternSector(4);
    scsi::BuildSectorHeader(sector.data(), 77, 1);
    scsi::EncodeMode1(sector.data());
    std::vector<std::uint8_t> encoded = sector;
    scsi::ScrambleSector(sector.data());
    EXPECT_NE(sector, encoded);
    scsi::ScrambleSector(sector.data());
    EXPECT_EQ(sector, encoded);
}

TEST(CdSector, WavHeaderDescribesCdAudio) {
    std::uint8_t header[44];
    scsi::BuildWavHeader(header, 2352);
    EXPECT_EQ(std::memcmp(header, "RIFF", 4), 0);
    EXPECT_EQ(header[4] | header[5] << 8, 2388);
    EXPECT_EQ(std::memcmp(header + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(header[22], 2);
    EXPECT_EQ(header[24] | header[25] << 8 | header[26] << 16, 44100);
    EXPECT_EQ(header[28] | header[29] << 8 | header[30] << 16, 176400);
    EXPECT_EQ(header[34], 16);
    EXPECT_EQ(std::memcmp(header + 36, "data", 4), 0);
    EXPECT_EQ(header[40] | header[41] << 8, 2352);
}

TEST(BlockRing, HoldsOneBlockLessThanItHas) {
    scsi::BlockRing ring(30, 1024);
    EXPECT_TRUE(ring.IsEmpty());
    int commits = 0;
    while (!ring.IsFull()) {
        ASSERT_NE(ring.FreeBlock(), nullptr);
        ASSERT_TRUE(ring.Commit(static_cast<std::uint32_t>(commits + 1)));
        ++commits;
    }
    EXPECT_EQ(commits, 29);
    EXPECT_EQ(ring.FreeBlock(), nullptr);
    EXPECT_FALSE(ring.Commit(1));
    std::uint32_t length = 0;
    ASSERT_NE(ring.PeekOldest(&length), nullptr);
    EXPECT_EQ(length, 1u);
    EXPECT_TRUE(ring.ReleaseOldest());
    EXPECT_TRUE(ring.Commit(99));
    EXPECT_TRUE(ring.IsFull());
    for (int i = 0; i < 29; ++i)
        EXPECT_TRUE(ring.ReleaseOldest());
    EXPECT_FALSE(ring.ReleaseOldest());
    EXPECT_EQ(ring.PeekOldest(&length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(AddressConversions, LbaMsfAndBcd) {
    std::uint8_t m, s, f;
    scsi::LbaToMsf(0, &m, &s, &f);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(scsi::MsfToBlock(0, 2, 0), 0);
    EXPECT_EQ(scsi::BcdToBin(0x42), 42);
    EXPECT_EQ(scsi::BinToBcd(42), 0x42);
    EXPECT_EQ(scsi::BcdMsfToBlock(0x10, 0x00, 0x00), 10 * 4500 - 150);
    scsi::MsfTriple triple;
    scsi::FramesToMsfTriple(triple, 4500 * 3 + 75 * 7 + 9);
    EXPECT_EQ(triple, scsi::MsfTriple(3, 7, 9));
    EXPECT_EQ(scsi::MsfToLba(triple), 4500 * 3 + 75 * 7 + 9 - 150);
}

TEST(TrackList, ConsistencyKindsAndTotals) {
    scsi::TrackList list;
    scsi::MsfTriple start1, start2;
    scsi::LbaToMsfTriple(start1, 0);
    scsi::LbaToMsfTriple(start2, 1000);
    list.Append(scsi::TrackEntry(1, scsi::trackkind::Audio, start1, 1000, 0));
    list.Append(scsi::TrackEntry(2, scsi::trackkind::Audio, start2, 500, 0));
    EXPECT_TRUE(list.CheckConsistency());
    scsi::LbaToMsfTriple(list.Entry(1).start, 1001);
    EXPECT_FALSE(list.CheckConsistency());

    scsi::TrackList mixed;
    mixed.Append(scsi::TrackEntry(1, scsi::trackkind::Mode1, start1, 1000, 150));
    mixed.Append(scsi::TrackEntry(2, scsi::trackkind::Audio, start2, 500, 150));
    mixed.SetDiscKind(3);
    EXPECT_EQ(mixed.Entry(0).kind, scsi::trackkind::Mode2);
    EXPECT_EQ(mixed.Entry(0).dataMarker, 4);
    EXPECT_EQ(mixed.Entry(1).kind, scsi::trackkind::Audio);
    EXPECT_EQ(mixed.Entry(0).name, "Track01");
    EXPECT_EQ(mixed.Entry(0).fullLength, scsi::MsfTriple(0, 15, 25));  // 1000 + 150 frames

    scsi::TrackList one;
    one.Append(scsi::TrackEntry(1, 1, start1, scsi::MsfTriple(10, 0, 0), scsi::MsfTriple(0, 2, 0), {}, {}));
    EXPECT_EQ(one.TotalLength(), scsi::MsfTriple(10, 0, 0));
    // Reading past the count reaches the spare last entry.
    EXPECT_EQ(&one.Entry(5), &one.Entry(-1));
    scsi::TrackList copy;
    copy.CopyFrom(mixed);
    EXPECT_EQ(copy.count, 2);
    EXPECT_EQ(copy.discKind, 3);
}

}  // namespace
