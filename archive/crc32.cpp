#include "archive/crc32.h"

#include "archive/reader_state.h"

void BuildCrcTable() {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    Reader.crc_table[i] = c;
  }
  // The same table extended so that eight bytes fold in per step; byte-wise it is identical.
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = Reader.crc_table[i];
    Reader.crc_slices[0][i] = c;
    for (int k = 1; k < 8; k++) {
      c = Reader.crc_table[c & 0xFF] ^ (c >> 8);
      Reader.crc_slices[k][i] = c;
    }
  }
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t n) {
  const uint32_t(*t)[256] = Reader.crc_slices;
  for (; n >= 8; n -= 8, bytes += 8) {
    uint32_t lo = crc ^ (uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
  }
  const uint32_t* table = Reader.crc_table;
  for (uint32_t i = 0; i < n; i++) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t Crc32(const uint8_t* bytes, uint32_t n) {
  BuildCrcTable();
  return ~Crc32Update(0xFFFFFFFFu, bytes, n);
}
