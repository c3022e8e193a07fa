// ReadPackedBytes: the only reader of an entry's packed data.
#include <cstring>

#include "archive/bit_input.h"
#include "archive/cipher.h"
#include "archive/extraction_log.h"

namespace {

uint32_t ReadFromArchive(uint8_t* buffer, uint32_t count) {
  ExtractionState& x = Reader.extraction;
  if (count > x.packed_bytes_left) count = x.packed_bytes_left;
  uint32_t n = static_cast<uint32_t>(std::fread(buffer, 1, count, x.archive));
  x.packed_bytes_left -= n;
  return n;
}

// Reads count bytes of an enciphered entry and deciphers them. Blocks pass through the
// cipher whole and in stream order: a count that ends inside a block (the last block of a
// stored entry, whose size need not be a multiple of 16, or damaged data) reads that block
// whole into a scratch block, so nothing is written past the caller's buffer.
uint32_t ReadEnciphered(uint8_t* buffer, uint32_t count) {
  uint32_t whole = ReadFromArchive(buffer, count & ~15u);
  for (uint32_t i = 0; i + 16 <= whole; i += 16) DecipherBlock(buffer + i);
  if (whole < (count & ~15u) || (count & 15) == 0) return whole & ~15u;
  uint8_t block[16] = {};
  uint32_t n = ReadFromArchive(block, 16);
  if (n == 0) return whole;
  DecipherBlock(block);
  uint32_t keep = count & 15;
  if (keep > n) keep = n;
  std::memcpy(buffer + whole, block, keep);
  return whole + keep;
}

}  // namespace

uint32_t ReadPackedBytes(uint8_t* buffer, uint32_t count) {
  ExtractionState& x = Reader.extraction;
  if (count == 0) return 0;
  if (x.cipher_version == 20) return ReadEnciphered(buffer, count);
  uint32_t n = ReadFromArchive(buffer, count);
  if (x.cipher_version != 0) READER_LOG("Old Crypt() not supported!");
  return n;
}
