// ECMA-130 sector coding: EDC, Reed-Solomon P/Q parity over GF(2^8), scrambling; and the WAV header.
#include "scsi/devices/CdSector.h"

#include <array>
#include <cstring>

namespace scsi {

namespace cdsector_cpp {

constexpr std::array<std::uint32_t, 256> MakeEdcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value >> 1) ^ ((value & 1) ? 0xD8018001u : 0u);
        table[i] = value;
    }
    return table;
}

// Entry i: ((i + i*x) << 8) | i*x in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr std::array<std::uint16_t, 256> MakeEccTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t twice = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
        table[i] = static_cast<std::uint16_t>(((i ^ twice) << 8) | twice);
    }
    return table;
}

// The 15-bit shift register x^15 + x + 1 from 1, bits taken least significant first.
constexpr std::array<std::uint8_t, 2340> MakeScrambleTable() {
    std::array<std::uint8_t, 2340> table{};
    std::uint32_t reg = 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            byte = static_cast<std::uint8_t>(byte | ((reg & 1) << bit));
            std::uint32_t feedback = (reg ^ (reg >> 1)) & 1;
            reg = (reg >> 1) | (feedback << 14);
        }
        table[i] = byte;
    }
    return table;
}

constexpr auto kEdcTable = MakeEdcTable();
constexpr auto kEccTable = MakeEccTable();
constexpr auto kScrambleTable = MakeScrambleTable();

void StoreEdc(std::uint8_t* at, std::uint32_t edc) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(edc >> (8 * i));
}

std::uint8_t ToBcd(int value) {
    auto byte = static_cast<std::uint8_t>(value);
    return static_cast<std::uint8_t>(((byte / 10) << 4) | (byte % 10));
}

}  // namespace cdsector_cpp

std::uint32_t ComputeEdc(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value >> 8) ^ cdsector_cpp::kEdcTable[(value ^ bytes[i]) & 0xFF];
    return value;
}

std::uint16_t ComputeParityP(const std::uint8_t* bytes, int /*modulus*/, int start, int count, int step) {
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k) {
        std::uint8_t b = bytes[start + k * step];
        value = ((value & 0xFF) << 8) ^ cdsector_cpp::kEccTable[((value >> 8) ^ b) & 0xFF];
    }
    return static_cast<std::uint16_t>(value);
}

std::uint16_t ComputeParityQ(const std::uint8_t* bytes, int modulus, int start, int count, int step) {
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k) {
        std::uint8_t b = bytes[(start + k * step) % modulus];
        value = ((value & 0xFF) << 8) ^ cdsector_cpp::kEccTable[((value >> 8) ^ b) & 0xFF];
    }
    return static_cast<std::uint16_t>(value);
}

void BuildSectorHeader(std::uint8_t* sector, std::int32_t lba, std::uint8_t mode) {
    sector[0] = 0;
    std::memset(sector + 1, 0xFF, 10);
    sector[11] = 0;
    std::int32_t n = lba + 150;
    std::int32_t minutes = n / 4500;
    std::int32_t seconds = (n - 4500 * minutes) / 75;
    std::int32_t frames = n - 4500 * minutes - 75 * seconds;
    sector[12] = cdsector_cpp::ToBcd(minutes);
    sector[13] = cdsector_cpp::ToBcd(seconds);
    sector[14] = cdsector_cpp::ToBcd(frames);
    sector[15] = mode;
}

void EncodeEccPQ(const std::uint8_t* data, std::uint8_t* p, std::uint8_t* q) {
    for (int column = 0; column < 86; ++column) {
        std::uint16_t v = ComputeParityP(data, 2064, column, 24, 86);
        p[column] = static_cast<std::uint8_t>(v >> 8);
        p[86 + column] = static_cast<std::uint8_t>(v);
    }
    for (int diagonal = 0; diagonal < 26; ++diagonal) {
        for (int j = 0; j < 2; ++j) {
            std::uint16_t v = ComputeParityQ(data, 2236, 86 * diagonal + j, 43, 88);
            q[2 * diagonal + j] = static_cast<std::uint8_t>(v >> 8);
            q[52 + 2 * diagonal + j] = static_cast<std::uint8_t>(v);
        }
    }
}

void EncodeMode1(std::uint8_t* sector) {
    cdsector_cpp::StoreEdc(sector + 2064, ComputeEdc(sector, 2064));
    std::memset(sector + 2068, 0, 8);
    EncodeEccPQ(sector + 12, sector + 2076, sector + 2248);
}

void EncodeMode2Form1(std::uint8_t* sector) {
    cdsector_cpp::StoreEdc(sector + 2072, ComputeEdc(sector + 16, 2056));
    std::uint8_t saved[16];
    std::memcpy(saved, sector, 16);
    std::memset(sector, 0, 16);
    EncodeEccPQ(sector + 12, sector + 2076, sector + 2248);
    std::memcpy(sector, saved, 16);
}

void EncodeMode2Form2(std::uint8_t* sector) { cdsector_cpp::StoreEdc(sector + 2348, ComputeEdc(sector + 16, 2332)); }

void ScrambleSector(std::uint8_t* sector) {
    for (std::size_t i = 0; i < cdsector_cpp::kScrambleTable.size(); ++i)
        sector[12 + i] ^= cdsector_cpp::kScrambleTable[i];
}

void BuildWavHeader(std::uint8_t* header, std::uint32_t dataBytes) {
    auto le32 = [](std::uint8_t* at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    auto le16 = [](std::uint8_t* at, std::uint32_t value) {
        at[0] = static_cast<std::uint8_t>(value);
        at[1] = static_cast<std::uint8_t>(value >> 8);
    };
    std::memcpy(header, "RIFF", 4);
    le32(header + 4, dataBytes + 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    le32(header + 16, 16);
    le16(header + 20, 1);
    le16(header + 22, 2);
    le32(header + 24, 44100);
    le32(header + 28, 176400);
    le16(header + 32, 4);
    le16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    le32(header + 40, dataBytes);
}

}  // namespace scsi
