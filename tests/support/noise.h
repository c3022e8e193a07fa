// A small deterministic generator, so that test inputs are the same on every run.
#pragma once

#include <cstdint>

class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  // The low bits of a linear congruential state repeat soon (bit k every 2^(k+1) steps), so
  // every output bit is mixed from the whole state: any bits of the output repeat only after
  // 2^32 steps.
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    uint32_t x = state_;
    x = (x ^ (x >> 16)) * 0x7FEB352Du;
    x = (x ^ (x >> 15)) * 0x846CA68Bu;
    return x ^ (x >> 16);
  }

 private:
  uint32_t state_;
};
