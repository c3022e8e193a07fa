// A match the finders report: `length` bytes equal to those `distance` bytes back.
#pragma once

#include <cstdint>
#include <cstring>

namespace rar_writer {

struct Match {
  uint32_t length;
  uint32_t distance;
};

// How many of the bytes a[n..limit) equal b[n..limit), plus n: the length of the match
// between a and b when their first n bytes are known to agree.
inline uint32_t ExtendMatch(const uint8_t* a, const uint8_t* b, uint32_t n, uint32_t limit) {
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<uint32_t>(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace rar_writer
