// Raw CD sectors of ECMA-130: sync and header, EDC, P and Q parity, scrambling; and the audio WAV header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scsi {

inline constexpr std::size_t kRawSectorSize = 2352;

// Reflected CRC of polynomial D8018001h from 0, no final inversion.
std::uint32_t ComputeEdc(const std::uint8_t* bytes, std::size_t length);
std::uint16_t ComputeParityP(const std::uint8_t* bytes, int modulus, int start, int count, int step);
std::uint16_t ComputeParityQ(const std::uint8_t* bytes, int modulus, int start, int count, int step);

// Bytes 0-15: sync, the address + 150 as BCD minutes, seconds and frames, the mode byte.
void BuildSectorHeader(std::uint8_t* sector, std::int32_t lba, std::uint8_t mode);
void EncodeMode1(std::uint8_t* sector);
void EncodeMode2Form1(std::uint8_t* sector);
void EncodeMode2Form2(std::uint8_t* sector);
// P and Q parity over the 2340 bytes from sector byte 12 (data), into sector bytes 2076 and 2248.
void EncodeEccPQ(const std::uint8_t* data, std::uint8_t* p, std::uint8_t* q);
// XORs bytes 12-2351 with the ECMA-130 scrambling sequence (its own inverse).
void ScrambleSector(std::uint8_t* sector);

inline constexpr std::size_t kWavHeaderSize = 44;
// 16-bit stereo PCM at 44100 Hz with `dataBytes` of samples.
void BuildWavHeader(std::uint8_t* header, std::uint32_t dataBytes);

}  // namespace scsi
