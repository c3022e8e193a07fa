// Format notes shared by the parts of the RAR 2.0 writer: the slot tables of lengths and
// distances, and which match lengths each kind of match symbol can express.
//
// The main table has 298 symbols:
//   0..255   a literal byte
//   256      repeat the last match (same length, same distance)
//   257..260 a match at the 1st..4th most recent distance, its length from the repeat table
//   261..268 a match of length 2 at a distance of 1..256
//   269      new tables follow
//   270..297 a new match: length slot symbol - 270, then a distance slot from its own table
// Every match, whatever its symbol, is pushed into the ring of the four recent distances.
#pragma once

#include <cstdint>

#include "archive/lz_slots.h"

namespace rar_writer {

inline constexpr int MainSymbols = 298;
inline constexpr int DistanceSymbols = 48;
inline constexpr int RepeatSymbols = 28;
inline constexpr int LzTableSize = MainSymbols + DistanceSymbols + RepeatSymbols;  // 374
inline constexpr int AudioSymbols = 257;
inline constexpr int PreCodeSymbols = 19;
inline constexpr int MaxCodeLength = 15;

inline constexpr int SymRepeatLast = 256;
inline constexpr int SymRecentFirst = 257;
inline constexpr int SymShortFirst = 261;
inline constexpr int SymNewTables = 269;
inline constexpr int SymMatchFirst = 270;
inline constexpr int SymAudioNewTables = 256;

inline constexpr uint32_t WindowSize = 1u << 20;
// The decoder can reach 2^20 bytes back; one less keeps every reference strictly inside the
// window for any decoder of the format.
inline constexpr uint32_t MaxDistance = WindowSize - 1;
// Longest match the writer produces: every symbol kind can express it at any distance.
inline constexpr uint32_t MaxMatch = 257;
// A match of two bytes (261..268) reaches at most this far back.
inline constexpr uint32_t PairReach = 256;
// A new match of three bytes needs a distance below this (see NewMatchBonus).
inline constexpr uint32_t ThreeByteReach = 0x2000;

// A slot and the extra bits that follow its symbol.
struct Slot {
  int symbol;
  int extra_bits;
  uint32_t extra_value;
};

// Slot of a length code 0..255 (the length minus its base and adjustments).
struct LengthSlotTable {
  uint8_t slot[256];
  constexpr LengthSlotTable() : slot() {
    for (uint32_t code = 0, s = 0; code < 256; ++code) {
      while (s < 27 && LengthBase[s + 1] <= code) ++s;
      slot[code] = static_cast<uint8_t>(s);
    }
  }
};
inline constexpr LengthSlotTable LengthSlots;

inline Slot LengthSlot(uint32_t code) {
  int slot = LengthSlots.slot[code];
  return {slot, LengthExtraBits[slot], code - LengthBase[slot]};
}

// Slot of a distance code 0..MaxDistance-1 (the distance minus 1). Below 2^18 the slots come
// in pairs per power of two; above it every slot spans 2^16.
inline Slot DistanceSlot(uint32_t code) {
  int slot;
  if (code < 4) {
    slot = static_cast<int>(code);
  } else if (code < 0x40000) {
    int top = 31 - __builtin_clz(code);
    slot = 2 * top + static_cast<int>((code >> (top - 1)) & 1);
  } else {
    slot = 36 + static_cast<int>((code - 0x40000) >> 16);
  }
  return {slot, DistanceExtraBits[slot], code - DistanceBase[slot]};
}

// Slot of a short distance code 0..255 (the distance minus 1) of a length-2 match.
inline Slot ShortDistanceSlot(uint32_t code) {
  int slot = 7;
  while (ShortDistanceBase[slot] > code) --slot;
  return {slot, ShortDistanceExtraBits[slot], code - ShortDistanceBase[slot]};
}

// A new match (270..297) stores length - 3, and the decoder adds one byte at a distance of
// 0x2000 or more and another at 0x40000 or more, since short matches that far away never pay.
inline uint32_t NewMatchBonus(uint32_t distance) {
  return (distance >= ThreeByteReach ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}

// A match at a recent distance (257..260) stores length - 2, plus one byte at 0x101 or more,
// another at 0x2000 and another at 0x40000.
inline uint32_t RecentMatchBonus(uint32_t distance) {
  return (distance >= 0x101 ? 1u : 0u) + NewMatchBonus(distance);
}

inline bool NewMatchFits(uint32_t length, uint32_t distance) {
  return length >= 3 + NewMatchBonus(distance) && length <= MaxMatch;
}
inline bool RecentMatchFits(uint32_t length, uint32_t distance) {
  return length >= 2 + RecentMatchBonus(distance) && length <= MaxMatch;
}
inline bool ShortMatchFits(uint32_t length, uint32_t distance) {
  return length == 2 && distance >= 1 && distance <= 256;
}

}  // namespace rar_writer
