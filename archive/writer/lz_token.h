// What a parse yields and what coding it into symbols tracks: tokens (a literal or a match)
// and the decoder's ring of recent distances.
#pragma once

#include <cstdint>

namespace rar_writer {

// The decoder's recent-distance ring, newest first, and the length of the last match.
struct RingState {
  uint32_t distances[4] = {};
  uint32_t last_length = 0;

  void Push(uint32_t length, uint32_t distance) {
    distances[3] = distances[2];
    distances[2] = distances[1];
    distances[1] = distances[0];
    distances[0] = distance;
    last_length = length;
  }

  bool Holds(uint32_t distance) const {
    return distances[0] == distance || distances[1] == distance || distances[2] == distance ||
           distances[3] == distance;
  }
};

// length 0: a literal; otherwise a match of `length` bytes `distance` back. Four bytes: a
// piece of the input may hold one token per byte.
struct Token {
  uint32_t length : 12;    // up to MaxMatch
  uint32_t distance : 20;  // up to MaxDistance
};

}  // namespace rar_writer
