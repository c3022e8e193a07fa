#include "archive/writer/hash_rows.h"

#include <algorithm>
#include <cstring>

namespace rar_writer {

namespace {

constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;

// 0x80 in every byte of v that is zero, nothing elsewhere (no carry crosses a byte: the low
// seven bits are summed apart from the top one).
uint64_t ZeroBytes(uint64_t v) {
  return ~(((v & Low7) + Low7) | v | Low7);
}

// The top bits of a word's eight bytes gathered into eight bits, byte 0's lowest.
uint32_t GatherTopBits(uint64_t flags) {
  return static_cast<uint32_t>(((flags >> 7) * 0x0102040810204080ull) >> 56);
}

}  // namespace

HashRows::HashRows()
    : positions_(new uint32_t[Rows * RowSize]),
      tags_(new uint8_t[Rows * RowSize]()),
      heads_(new uint8_t[Rows]()) {
  std::fill(positions_.get(), positions_.get() + Rows * RowSize, None);
}

uint32_t HashRows::Matching(Key key) const {
  const uint8_t* tags = &tags_[size_t{key.row} * RowSize];
  uint64_t low, high;
  std::memcpy(&low, tags, 8);
  std::memcpy(&high, tags + 8, 8);
  const uint64_t spread = key.tag * 0x0101010101010101ull;
  const uint32_t by_slot =
      GatherTopBits(ZeroBytes(low ^ spread)) | GatherTopBits(ZeroBytes(high ^ spread)) << 8;
  // Slot head + k holds the k-th newest entry: turn the mask so that bit k stands for it.
  const uint32_t head = heads_[key.row];
  return ((by_slot >> head) | (by_slot << (RowSize - head))) & 0xFFFF;
}

void HashRows::Rebase(uint32_t shift) {
  for (size_t i = 0; i < Rows * RowSize; ++i) {
    uint32_t& pos = positions_[i];
    pos = pos == None || pos < shift ? None : pos - shift;
  }
}

}  // namespace rar_writer
