// Rows of recent positions per hash of five bytes: the normal level's deep search.
//
// A row holds the last RowSize positions whose hash chose it, side by side in one cache line,
// with a tag byte each (more bits of the same hash) in a row of tags beside it. A search
// reads one row of tags, keeps the entries whose tag is the position's own, and then looks at
// those candidates' bytes: their addresses are all known at once, so the misses in a 1 MiB
// window overlap, where a chain of links would meet them one after another (each link a miss
// in the chain table before the next can be read).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "archive/writer/large_buffer.h"

namespace rar_writer {

class HashRows {
 public:
  static constexpr int RowSize = 16;
  static constexpr uint32_t None = 0xFFFFFFFF;

  HashRows();

  // The row and tag of a position, from its first four bytes (loaded little-endian) and fifth.
  struct Key {
    uint32_t row;
    uint8_t tag;
  };
  static Key KeyOf(uint32_t four, uint8_t fifth) {
    const uint64_t v = four | uint64_t{fifth} << 32;
    const uint32_t h = static_cast<uint32_t>((v * 0x9E3779B97F4A7C15u) >> (64 - RowBits - 8));
    // Tag 0 marks an empty entry: a key's tag is never 0.
    const uint32_t tag = h & 0xFF;
    return {h >> 8, static_cast<uint8_t>(tag | (tag == 0))};
  }

  void Insert(Key key, uint32_t pos) {
    const uint32_t slot = (heads_[key.row] - 1u) & (RowSize - 1);
    heads_[key.row] = static_cast<uint8_t>(slot);
    tags_[size_t{key.row} * RowSize + slot] = key.tag;
    positions_[size_t{key.row} * RowSize + slot] = pos;
  }

  // The entries of the key's row whose tag is the key's, newest first: bit k of the mask
  // stands for the k-th newest entry, at Position(key, k).
  uint32_t Matching(Key key) const {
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
  uint32_t Position(Key key, int k) const {
    return positions_[size_t{key.row} * RowSize + ((heads_[key.row] + k) & (RowSize - 1))];
  }

  // Follows the window's positions down by `shift`; those below it become None, which lies
  // beyond every position.
  void Rebase(uint32_t shift);

 private:
  static constexpr int RowBits = 16;
  static constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;

  // 0x80 in every byte of v that is zero, nothing elsewhere (no carry crosses a byte: the low
  // seven bits are summed apart from the top one).
  static uint64_t ZeroBytes(uint64_t v) { return ~(((v & Low7) + Low7) | v | Low7); }

  // The top bits of a word's eight bytes gathered into eight bits, byte 0's lowest.
  static uint32_t GatherTopBits(uint64_t flags) {
    return static_cast<uint32_t>(((flags >> 7) * 0x0102040810204080ull) >> 56);
  }

  static constexpr size_t Rows = size_t{1} << RowBits;

  // An entry's position is only read where its tag is not 0: the positions need no
  // initialising, and their pages are touched as rows fill.
  LargeBuffer<uint32_t> positions_;
  LargeBuffer<uint8_t> tags_;
  std::unique_ptr<uint8_t[]> heads_;  // the slot of each row's newest entry
};

}  // namespace rar_writer
