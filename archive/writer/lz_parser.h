// Parsing a stretch of the stream into literals and matches. The fast and normal levels take
// the match with the best estimated gain (normal looks one byte ahead first); the best level
// finds the cheapest path through all matches with the symbol costs of the stretch before,
// repeated with the costs of its own result where these differ.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/format_tables.h"
#include "archive/writer/lz_token.h"
#include "archive/writer/match_finder.h"

namespace rar_writer {

// Estimated bits of every symbol, taken from code lengths.
struct CostModel {
  float main[MainSymbols];
  float distance_slot[DistanceSymbols];
  float repeat[RepeatSymbols];
  // Per length code 0..255: its slot symbol and extra bits, in the main table (new matches)
  // and in the repeat-length table (matches at a recent distance).
  float new_length[256];
  float recent_length[256];

  static CostModel Initial();
  // Costs from the lengths of an LZ table (374 entries); symbols without a code get a guess.
  static CostModel FromLengths(const std::vector<uint8_t>& lengths);
  void FillLengthCosts();

  float Literal(uint8_t byte) const { return main[byte]; }
  float DistanceCost(uint32_t distance) const {
    Slot d = DistanceSlot(distance - 1);
    return distance_slot[d.symbol] + d.extra_bits;
  }
  float NewMatch(uint32_t length, uint32_t distance) const {
    return new_length[length - 3 - NewMatchBonus(distance)] + DistanceCost(distance);
  }
  float RecentMatch(int index, uint32_t length, uint32_t distance) const {
    return main[SymRecentFirst + index] + recent_length[length - 2 - RecentMatchBonus(distance)];
  }
  float ShortMatch(uint32_t distance) const;
  // Cheapest way to code this match after the given ring, or a negative value if none fits.
  float Match(const RingState& ring, uint32_t length, uint32_t distance) const;
};

struct ParseLevel {
  SearchLimits search;  // search.nice: a match this long is taken without looking further
  uint32_t lazy_below;  // a shorter match is weighed against the next position's (0: never)
  bool optimal;         // cheapest-path parsing
  int passes;           // cheapest-path passes at most, each with the costs of the one before
  FinderKind finder;
};

ParseLevel LevelSettings(int level);

// Parses stream positions [start, end) into tokens (replacing its contents); stream[p] is the
// byte at position p. The finder must hold every position before start; on return it holds
// every position before end. `ring` is the state before start; the tokens are meant to be
// coded from that state.
void ParseRange(MatchFinder& finder, const uint8_t* stream, uint32_t start, uint32_t end,
                const RingState& ring, const CostModel& costs, const ParseLevel& level,
                std::vector<Token>& tokens);

}  // namespace rar_writer
