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
#include <memory>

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
    return {h >> 8, static_cast<uint8_t>(h)};
  }

  // Asks for the row's lines ahead of a search or insertion that will need them.
  void Prefetch(Key key) const {
    __builtin_prefetch(&positions_[size_t{key.row} * RowSize]);
    __builtin_prefetch(&tags_[size_t{key.row} * RowSize]);
  }

  void Insert(Key key, uint32_t pos) {
    const uint32_t slot = (heads_[key.row] - 1u) & (RowSize - 1);
    heads_[key.row] = static_cast<uint8_t>(slot);
    tags_[size_t{key.row} * RowSize + slot] = key.tag;
    positions_[size_t{key.row} * RowSize + slot] = pos;
  }

  // The entries of the key's row whose tag is the key's, newest first: bit k of the mask
  // stands for the k-th newest entry, at Position(key, k).
  uint32_t Matching(Key key) const;
  uint32_t Position(Key key, int k) const {
    return positions_[size_t{key.row} * RowSize + ((heads_[key.row] + k) & (RowSize - 1))];
  }

  // Follows the window's positions down by `shift`; those below it become None.
  void Rebase(uint32_t shift);

 private:
  static constexpr int RowBits = 16;
  static constexpr size_t Rows = size_t{1} << RowBits;

  std::unique_ptr<uint32_t[]> positions_;
  std::unique_ptr<uint8_t[]> tags_;
  std::unique_ptr<uint8_t[]> heads_;  // the slot of each row's newest entry
};

}  // namespace rar_writer
