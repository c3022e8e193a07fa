// Match copies within the circular window.
//
// Format notes: a match copies `length` bytes from `distance` bytes behind the write
// position, byte by byte from the oldest byte forward, so a distance shorter than the length
// repeats the pattern. Positions wrap at the end of the 1 MiB window; the largest distance,
// the whole window, reads the byte at the write position itself. The bytes just ahead of a
// match are the oldest history, still in reach of the largest distances: a copy must not
// write a byte past its end, not even one it would rewrite later.
#pragma once

#include <cstdint>
#include <cstring>

#include "archive/reader_state.h"

namespace match_detail {

template <uint32_t N>
inline void CopyBlock(uint8_t* target, const uint8_t* source) {
  uint8_t block[N];
  std::memcpy(block, source, N);
  std::memcpy(target, block, N);
}

}  // namespace match_detail

// Copies length bytes from source to target as the byte-by-byte copy from the first byte on
// would, for a source at least `apart` bytes (8 or more) behind or ahead of the target. Blocks
// of N bytes give the same bytes whenever the source is at least N away: behind, every byte a
// block reads is final; ahead, no block reads a byte that the copy has written. A copy ends
// with a block that finishes exactly at its last byte, overlapping the block before it: the
// bytes it writes twice get the same value both times.
inline void CopyInBlocks(uint8_t* target, const uint8_t* source, uint32_t length, uint32_t apart) {
  using match_detail::CopyBlock;
  if (length >= 8) {
    uint32_t i = 0;
    if (apart >= 16) {
      for (; i + 16 < length; i += 16) CopyBlock<16>(target + i, source + i);
    }
    for (; i + 8 < length; i += 8) CopyBlock<8>(target + i, source + i);
    CopyBlock<8>(target + length - 8, source + length - 8);
  } else if (length >= 4) {
    CopyBlock<4>(target, source);
    CopyBlock<4>(target + length - 4, source + length - 4);
  } else {
    for (uint32_t i = 0; i < length; i++) target[i] = source[i];
  }
}

// Copies length bytes to target from distance bytes behind it, as the byte-by-byte copy
// would, for a source and target that do not wrap.
inline void CopyBehind(uint8_t* target, uint32_t length, uint32_t distance) {
  const uint8_t* source = target - distance;
  if (distance >= 8) {
    CopyInBlocks(target, source, length, distance);
  } else if (distance == 1) {
    std::memset(target, source[0], length);  // a run of the byte before
  } else {
    // A pattern shorter than eight bytes (or the same position, distance 0).
    for (uint32_t i = 0; i < length; i++) target[i] = source[i];
  }
}

// The match copy at window position dst, wrapping at the window's end.
inline void CopyMatchBytes(uint8_t* window, uint32_t dst, uint32_t length, uint32_t distance) {
  if (dst + length <= WindowSize) [[likely]] {
    if (distance <= dst) [[likely]] {
      CopyBehind(window + dst, length, distance);
      return;
    }
    // The source lies ahead, at the window's end (a distance reaching back past position 0).
    // A forward copy from ahead reads each byte before it overwrites it: a memmove, in blocks
    // unless the source is less than 8 bytes ahead (a distance of nearly the whole window).
    uint32_t src = dst + WindowSize - distance;
    if (src + length <= WindowSize) {
      if (src - dst >= 8) {
        CopyInBlocks(window + dst, window + src, length, src - dst);
      } else {
        std::memmove(window + dst, window + src, length);
      }
      return;
    }
  }
  // Source or target wraps around the window's end.
  uint32_t src = (dst - distance) & WindowMask;
  for (uint32_t i = 0; i < length; i++) {
    window[(dst + i) & WindowMask] = window[(src + i) & WindowMask];
  }
}
