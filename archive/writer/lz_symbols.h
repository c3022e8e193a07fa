// Turning tokens into the symbols of the three LZ tables, the way the decoder will read them:
// a main symbol, extra bits, an optional second symbol (distance slot or repeat-length slot)
// and its extra bits.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/lz_parser.h"

namespace rar_writer {

enum class SecondTable : uint8_t { None, Distance, Repeat };

struct CodedSymbol {
  uint16_t main;
  SecondTable second_table;
  uint8_t second;
  uint8_t extra1_bits;
  uint8_t extra2_bits;
  uint32_t extra1;
  uint32_t extra2;
};

// Frequencies of the symbols of the three tables, in one array of 374: main, distance,
// repeat length.
using LzHistogram = std::vector<uint32_t>;

// Codes one match after the given ring and updates the ring: the last match repeated (256),
// a recent distance (257..260), a short match (261..268) or a new match (270..297), in that
// order of preference. False (ring unchanged) when no symbol can express it.
bool CodeMatch(const Token& token, RingState& ring, CodedSymbol* out);

inline CodedSymbol CodeLiteral(uint8_t byte) {
  return {byte, SecondTable::None, 0, 0, 0, 0, 0};
}

// Codes tokens of stream positions from `start`: matches that fit no symbol become literals.
std::vector<CodedSymbol> CodeTokens(const std::vector<Token>& tokens,
                                    const std::vector<uint8_t>& stream, uint32_t start,
                                    RingState& ring);

void AddToHistogram(const CodedSymbol& symbol, LzHistogram& histogram);

}  // namespace rar_writer
