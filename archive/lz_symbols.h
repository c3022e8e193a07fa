// The meaning of the symbols of the LZ tables, and the entries the decode tables give for
// them.
//
// Format notes: symbols of the main table mean
//   0..255    a literal byte
//   256       repeat the last match (same length, same distance)
//   257..260  a match at the 1st..4th most recent distance, length from the repeat table
//   261..268  a match of length 2 at a short distance (up to 256)
//   269       new tables follow
//   270..297  a match: length slot, then a distance slot from the distance table
// A slot is a base plus extra bits read right after the symbol, most significant bit first.
#pragma once

#include <array>
#include <cstdint>

#include "archive/lz_slots.h"
#include "archive/reader_state.h"

// An entry of a decode table: everything the decoding loop needs of a symbol after one
// lookup, in 32 bits:
//   bits 0..3    the code length (0 in DecodeTable::lookup: a longer code, see DecodeEntry)
//   bits 4..8    the number of extra bits that follow the code (0..16)
//   bits 9..11   the kind of symbol (the groups of the main table; Plain in other tables)
//   bits 12..31  the value: the symbol, a literal byte, or the base of a length or distance
// Bases already hold the constant the format adds (3 for a new match's length, 2 for a
// recent match's, 1 for a distance), so a slot is value + extra bits.
enum class SymbolKind : uint32_t {
  Plain = 0,        // the value is the symbol (also a literal byte of the main table)
  NewMatch = 1,     // 270..297: value and extra bits give the length; a distance follows
  RecentMatch = 2,  // 257..260: value 1..4, which recent distance
  ShortMatch = 3,   // 261..268: value and extra bits give the distance of a 2-byte match
  LastMatch = 4,    // 256: the last match again
  NewTables = 5,    // 269
};

constexpr uint32_t SymbolEntry(uint32_t value, uint32_t extra_bits,
                               SymbolKind kind = SymbolKind::Plain) {
  return value << 12 | static_cast<uint32_t>(kind) << 9 | extra_bits << 4;
}
inline uint32_t EntryCodeLength(uint32_t entry) {
  return entry & 15;
}
inline uint32_t EntryExtraBits(uint32_t entry) {
  return (entry >> 4) & 31;
}
inline SymbolKind EntryKind(uint32_t entry) {
  return static_cast<SymbolKind>((entry >> 9) & 7);
}
inline uint32_t EntryValue(uint32_t entry) {
  return entry >> 12;
}

// Entries by symbol, one array per kind of table. Every array has MainSymbols entries, so a
// table of any size can look up any symbol it holds.
using SymbolMeanings = std::array<uint32_t, MainSymbols>;

// The symbol itself: audio tables, the pre-code of code lengths.
inline constexpr SymbolMeanings PlainMeanings = [] {
  SymbolMeanings m{};
  for (uint32_t s = 0; s < MainSymbols; s++) m[s] = SymbolEntry(s, 0);
  return m;
}();

inline constexpr SymbolMeanings MainMeanings = [] {
  SymbolMeanings m = PlainMeanings;  // literals 0..255
  m[256] = SymbolEntry(0, 0, SymbolKind::LastMatch);
  for (uint32_t k = 0; k < 4; k++) m[257 + k] = SymbolEntry(k + 1, 0, SymbolKind::RecentMatch);
  for (uint32_t k = 0; k < 8; k++) {
    m[261 + k] =
        SymbolEntry(ShortDistanceBase[k] + 1, ShortDistanceExtraBits[k], SymbolKind::ShortMatch);
  }
  m[269] = SymbolEntry(269, 0, SymbolKind::NewTables);
  for (uint32_t k = 0; k < 28; k++) {
    m[270 + k] = SymbolEntry(LengthBase[k] + 3, LengthExtraBits[k], SymbolKind::NewMatch);
  }
  return m;
}();

inline constexpr SymbolMeanings DistanceMeanings = [] {
  SymbolMeanings m = PlainMeanings;
  for (uint32_t d = 0; d < 48; d++) m[d] = SymbolEntry(DistanceBase[d] + 1, DistanceExtraBits[d]);
  return m;
}();

inline constexpr SymbolMeanings RepeatLengthMeanings = [] {
  SymbolMeanings m = PlainMeanings;
  for (uint32_t r = 0; r < 28; r++) m[r] = SymbolEntry(LengthBase[r] + 2, LengthExtraBits[r]);
  return m;
}();
