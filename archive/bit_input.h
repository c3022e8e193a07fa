// Packed input: the entry's packed bytes in an 8 KiB buffer, and the bit reader over them.
//
// Format notes: the packed data of a compressed entry is one bit stream, read most
// significant bit first. Every entry's stream starts on a byte boundary, also inside a solid
// archive. The buffer is filled with 8,192 bytes; when the reader passes byte 8,160 the last
// 32 bytes move to the front and 8,160 new bytes follow. Both sizes are multiples of 16, so
// deciphering in place keeps to the cipher's 16-byte blocks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "archive/reader_state.h"

// Reads up to count packed bytes of the current entry into buffer (never past its packed
// data), deciphering them when the entry is enciphered. Returns the bytes delivered.
uint32_t ReadPackedBytes(ReaderState& reader, uint8_t* buffer, uint32_t count);

// first: fill the buffer from its start. Otherwise (pos at 8,160 or more) keep the last 32
// bytes and read behind them.
void RefillInput(ReaderState& reader, bool first);

// A read position in the packed bytes. The decoding loops hold one in local variables, where
// the compiler can keep it in registers while bytes are stored into the window (a byte store
// may alias any memory, so a position kept in the reader's PackedInput is reloaded after
// each of them); the PackedInput keeps the position between those loops.
struct BitCursor {
  const uint8_t* bytes;
  uint32_t bit_pos;  // bits used so far: byte bit_pos / 8, bit bit_pos % 8 from the top

  int32_t BytePos() const { return static_cast<int32_t>(bit_pos >> 3); }

  // The stream from the read position on, most significant bit first: eight bytes loaded as
  // one big-endian word and shifted past the bits of the first byte already used, so at
  // least 57 bits are valid. One load serves a whole symbol with its extra bits (at most
  // 15 + 5 + 15 + 16 = 51 bits for a match). The buffer's slack keeps the load inside.
  uint64_t Window() const {
    const uint8_t* p = bytes + (bit_pos >> 3);
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w << (bit_pos & 7);
  }
  // How many bits of Window() are valid: 64 less those of the first byte already used.
  uint32_t WindowBits() const { return 64 - (bit_pos & 7); }
  // The next 16 bits without consuming them.
  uint32_t Peek16() const { return static_cast<uint32_t>(Window() >> 48); }
  // Consumes n bits, n at most 16.
  void Skip(uint32_t n) { bit_pos += n; }
  // n bits (at most 16) as a number, consumed; 0 bits read as 0.
  uint32_t Read(uint32_t n) {
    uint32_t v = TopBits(Window(), n);
    Skip(n);
    return v;
  }

  // The top n bits (0..32) of a window as a number: 0 for n = 0, without a shift by 64.
  static uint32_t TopBits(uint64_t window, uint32_t n) {
    return static_cast<uint32_t>((window >> 32) >> (32 - n));
  }
};

inline BitCursor TakeCursor(const PackedInput& in) {
  return {in.bytes, static_cast<uint32_t>(in.pos) * 8 + in.bit};
}

inline void StoreCursor(PackedInput& in, const BitCursor& cursor) {
  in.pos = cursor.BytePos();
  in.bit = cursor.bit_pos & 7;
}

// The next 16 bits of the stream without consuming them.
inline uint32_t PeekBits16(const PackedInput& input) {
  return TakeCursor(input).Peek16();
}

// Consumes n bits, n at most 16.
inline void SkipBits(PackedInput& input, uint32_t n) {
  BitCursor in = TakeCursor(input);
  in.Skip(n);
  StoreCursor(input, in);
}

// n bits (at most 16) as a number, consumed; 0 bits read as 0.
inline uint32_t ReadBits(PackedInput& input, uint32_t n) {
  BitCursor in = TakeCursor(input);
  uint32_t v = in.Read(n);
  StoreCursor(input, in);
  return v;
}

// True once every valid byte of the buffer is used up: the entry's packed data is over,
// and whatever the buffer holds beyond it is not part of the entry.
inline bool InputExhausted(const PackedInput& in) {
  return in.pos >= in.top;
}
