#include "archive/crc32.h"

#include "archive/reader_state.h"

void BuildCrcTable() {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    Reader.crc_table[i] = c;
  }
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t n) {
  const uint32_t* table = Reader.crc_table;
  for (uint32_t i = 0; i < n; i++) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t Crc32(const uint8_t* bytes, uint32_t n) {
  BuildCrcTable();
  return ~Crc32Update(0xFFFFFFFFu, bytes, n);
}
