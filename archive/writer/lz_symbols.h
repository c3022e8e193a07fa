// Turning tokens into the symbols of the three LZ tables, the way the decoder will read them:
// a main symbol, extra bits, an optional second symbol (distance slot or repeat-length slot)
// and its extra bits.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/format_tables.h"
#include "archive/writer/lz_token.h"

namespace rar_writer {

enum class SecondTable : uint8_t { None, Distance, Repeat };

// One symbol in six bytes (a piece of the input holds one per byte at worst). How many extra
// bits follow each part is fixed by the slots, so only the values are kept.
struct CodedSymbol {
  uint16_t main;
  uint8_t second;   // distance slot (new match) or repeat-length slot (recent distance)
  uint8_t extra1;   // after main: the length's extra bits (new match) or the short distance's
  uint16_t extra2;  // after second: the distance's or the repeat length's extra bits
};

inline SecondTable SecondTableOf(const CodedSymbol& s) {
  if (s.main >= SymMatchFirst) return SecondTable::Distance;
  if (s.main >= SymRecentFirst && s.main < SymShortFirst) return SecondTable::Repeat;
  return SecondTable::None;
}

inline int Extra1Bits(const CodedSymbol& s) {
  if (s.main >= SymMatchFirst) return LengthExtraBits[s.main - SymMatchFirst];
  if (s.main >= SymShortFirst && s.main < SymNewTables) {
    return ShortDistanceExtraBits[s.main - SymShortFirst];
  }
  return 0;
}

inline int Extra2Bits(const CodedSymbol& s) {
  switch (SecondTableOf(s)) {
    case SecondTable::Distance:
      return DistanceExtraBits[s.second];
    case SecondTable::Repeat:
      return LengthExtraBits[s.second];
    case SecondTable::None:
      break;
  }
  return 0;
}

// Frequencies of the symbols of the three tables, in one array of 374: main, distance,
// repeat length.
using LzHistogram = std::vector<uint32_t>;

// Codes one match after the given ring and updates the ring: the last match repeated (256),
// a recent distance (257..260), a short match (261..268) or a new match (270..297), in that
// order of preference. False (ring unchanged) when no symbol can express it.
bool CodeMatch(const Token& token, RingState& ring, CodedSymbol* out);

inline CodedSymbol CodeLiteral(uint8_t byte) {
  return {byte, 0, 0, 0};
}

// Codes tokens of stream positions from `start` (stream[p] is the byte at position p) into
// symbols, replacing its contents: matches that fit no symbol become literals.
void CodeTokens(const std::vector<Token>& tokens, const uint8_t* stream, uint32_t start,
                RingState& ring, std::vector<CodedSymbol>& symbols);

void AddToHistogram(const CodedSymbol& symbol, LzHistogram& histogram);

}  // namespace rar_writer
