// CRC-32 of entry data and entry headers.
//
// Format notes: the standard reflected CRC-32 (polynomial 0xEDB88320, as in zlib and ZIP).
// A complete checksum starts from 0xFFFFFFFF and is complemented at the end; Crc32Update
// applies neither, so a checksum can be continued over several pieces (a header's fixed part,
// then its name). An entry header stores only the low 16 bits of its complemented CRC.
#pragma once

#include <array>
#include <cstdint>

// CrcSlices[k][b]: the CRC of byte b followed by k zero bytes, so that eight bytes fold in per
// step; CrcSlices[0] is the plain byte-wise table. Computed once, at compile time.
using CrcSliceTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcSliceTables MakeCrcSlices() {
  CrcSliceTables t{};
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = t[0][i];
    for (int k = 1; k < 8; k++) {
      c = t[0][c & 0xFF] ^ (c >> 8);
      t[k][i] = c;
    }
  }
  return t;
}

inline constexpr CrcSliceTables CrcSlices = MakeCrcSlices();
inline constexpr const std::array<uint32_t, 256>& CrcTable = CrcSlices[0];

// Continues crc over n bytes: with the CPU's carry-less multiply where it has one (x86-64),
// else eight bytes per step through the sliced tables.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t n);

// The same through the tables alone, whatever the CPU (for tests and measurements).
uint32_t Crc32Portable(uint32_t crc, const uint8_t* bytes, uint32_t n);

// The complete CRC-32 of n bytes.
uint32_t Crc32(const uint8_t* bytes, uint32_t n);
