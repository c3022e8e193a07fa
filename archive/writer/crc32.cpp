/*
 * Computes a running CRC-32 a byte at a time from a table that is built on the first call and then
 * shared.
 */
#include "archive/writer/crc32.h"

#include <array>

namespace rar_writer {

namespace {

std::array<uint32_t, 256> BuildTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

}  // namespace

const uint32_t* Crc32Table() {
  static const std::array<uint32_t, 256> table = BuildTable();
  return table.data();
}

uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t previous) {
  const uint32_t* table = Crc32Table();
  // Undoes the previous call's final complement, so split input gives the same result as one call.
  uint32_t crc = ~previous;
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace rar_writer
