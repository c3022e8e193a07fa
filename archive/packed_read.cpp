// ReadPackedBytes: the only reader of an entry's packed data.
#include <cstring>

#include "archive/bit_input.h"
#include "archive/cipher.h"
#include "archive/reader_messages.h"

namespace {

uint32_t ReadFromArchive(ExtractionState& x, uint8_t* buffer, uint32_t count) {
  if (count > x.packed_bytes_left) count = x.packed_bytes_left;
  uint32_t n = static_cast<uint32_t>(std::fread(buffer, 1, count, x.archive));
  x.packed_bytes_left -= n;
  return n;
}

// Reads count bytes of an enciphered entry and deciphers them. Blocks pass through the
// cipher whole and in stream order: a count that ends inside a block (the last block of a
// stored entry, whose size need not be a multiple of 16, or damaged data) reads that block
// whole into a scratch block, so nothing is written past the caller's buffer.
uint32_t ReadEnciphered(ReaderState& reader, uint8_t* buffer, uint32_t count) {
  uint32_t whole = ReadFromArchive(reader.extraction, buffer, count & ~15u);
  for (uint32_t i = 0; i + 16 <= whole; i += 16) DecipherBlock(reader.cipher, buffer + i);
  if (whole < (count & ~15u) || (count & 15) == 0) return whole & ~15u;
  uint8_t block[16] = {};
  uint32_t n = ReadFromArchive(reader.extraction, block, 16);
  if (n == 0) return whole;
  DecipherBlock(reader.cipher, block);
  uint32_t keep = count & 15;
  if (keep > n) keep = n;
  std::memcpy(buffer + whole, block, keep);
  return whole + keep;
}

}  // namespace

uint32_t ReadPackedBytes(ReaderState& reader, uint8_t* buffer, uint32_t count) {
  ExtractionState& x = reader.extraction;
  if (count == 0) return 0;
  if (x.cipher_version == 20) return ReadEnciphered(reader, buffer, count);
  uint32_t n = ReadFromArchive(x, buffer, count);
  if (x.cipher_version != 0) {
    READER_LOG("Old Crypt() not supported!");
    x.result.old_cipher = true;
  }
  return n;
}
