// Packed input: the entry's packed bytes in an 8 KiB buffer, and the bit reader over them.
//
// Format notes: the packed data of a compressed entry is one bit stream, read most
// significant bit first. Every entry's stream starts on a byte boundary, also inside a solid
// archive. The buffer is filled with 8,192 bytes; when the reader passes byte 8,160 the last
// 32 bytes move to the front and 8,160 new bytes follow. Both sizes are multiples of 16, so
// deciphering in place keeps to the cipher's 16-byte blocks.
#pragma once

#include <cstdint>

#include "archive/reader_state.h"

// Reads up to count packed bytes of the current entry into buffer (never past its packed
// data), deciphering them when the entry is enciphered. Returns the bytes delivered.
uint32_t ReadPackedBytes(uint8_t* buffer, uint32_t count);

// first: fill the buffer from its start. Otherwise (pos at 8,160 or more) keep the last 32
// bytes and read behind them.
void RefillInput(bool first);

// The next 16 bits of the stream without consuming them.
inline uint32_t PeekBits16() {
  const PackedInput& in = Reader.input;
  const uint8_t* p = in.bytes + in.pos;
  uint32_t w = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  return (w >> (8 - in.bit)) & 0xFFFF;
}

// Consumes n bits, n at most 16.
inline void SkipBits(uint32_t n) {
  PackedInput& in = Reader.input;
  n += in.bit;
  in.pos += static_cast<int32_t>(n >> 3);
  in.bit = n & 7;
}

// n bits (at most 16) as a number, consumed; 0 bits read as 0.
inline uint32_t ReadBits(uint32_t n) {
  if (n == 0) return 0;
  uint32_t v = PeekBits16() >> (16 - n);
  SkipBits(n);
  return v;
}

// True once every valid byte of the buffer is used up: the entry's packed data is over,
// and whatever the buffer holds beyond it is not part of the entry.
inline bool InputExhausted() {
  const PackedInput& in = Reader.input;
  return in.pos >= in.top;
}
