/*
 * Codes a parse into symbols and counts them for the three tables. CodeTokens walks the stream
 * position along with the tokens and hands each match to CodeMatch, whose choice depends on the
 * ring that earlier matches left, so tokens must be coded in stream order.
 */
#include "archive/writer/lz_symbols.h"

namespace rar_writer {

bool CodeMatch(const Token& token, RingState& ring, CodedSymbol* out) {
  const uint32_t length = token.length;
  const uint32_t distance = token.distance;
  // A last_length of 0 means no match yet, so the zeroed distances of a fresh ring are not taken
  // for one.
  if (ring.last_length != 0 && length == ring.last_length && distance == ring.distances[0]) {
    *out = {SymRepeatLast, 0, 0, 0};
    // Even a repeat is pushed, so the ring can hold duplicates: 9, 5, 3, 1 becomes 9, 9, 5, 3.
    ring.Push(length, distance);
    return true;
  }
  for (int k = 0; k < 4; ++k) {
    // Testing the fit first keeps the unsigned subtraction below from wrapping on a length too
    // short for its distance.
    if (ring.distances[k] == distance && RecentMatchFits(length, distance)) {
      Slot slot = LengthSlot(length - 2 - RecentMatchBonus(distance));
      *out = {static_cast<uint16_t>(SymRecentFirst + k), static_cast<uint8_t>(slot.symbol), 0,
              static_cast<uint16_t>(slot.extra_value)};
      ring.Push(length, distance);
      return true;
    }
  }
  if (ShortMatchFits(length, distance)) {
    Slot slot = ShortDistanceSlot(distance - 1);
    *out = {static_cast<uint16_t>(SymShortFirst + slot.symbol), 0,
            static_cast<uint8_t>(slot.extra_value), 0};
    ring.Push(length, distance);
    return true;
  }
  if (NewMatchFits(length, distance)) {
    Slot length_slot = LengthSlot(length - 3 - NewMatchBonus(distance));
    Slot distance_slot = DistanceSlot(distance - 1);
    *out = {static_cast<uint16_t>(SymMatchFirst + length_slot.symbol),
            static_cast<uint8_t>(distance_slot.symbol),
            static_cast<uint8_t>(length_slot.extra_value),
            static_cast<uint16_t>(distance_slot.extra_value)};
    ring.Push(length, distance);
    return true;
  }
  return false;
}

void CodeTokens(const std::vector<Token>& tokens, const uint8_t* stream, uint32_t start,
                RingState& ring, std::vector<CodedSymbol>& symbols) {
  symbols.clear();
  symbols.reserve(tokens.size());
  uint32_t pos = start;
  for (const Token& token : tokens) {
    CodedSymbol symbol;
    if (token.length == 0) {
      symbols.push_back(CodeLiteral(stream[pos]));
      ++pos;
    } else if (CodeMatch(token, ring, &symbol)) {
      symbols.push_back(symbol);
      pos += token.length;
    } else {
      // The ring stays as it was, and one token yields several symbols, so the count can pass the
      // reserved size.
      for (uint32_t i = 0; i < token.length; ++i) symbols.push_back(CodeLiteral(stream[pos++]));
    }
  }
}

// Adds to the counts already there; the histogram must have its full size beforehand.
void AddToHistogram(const CodedSymbol& symbol, LzHistogram& histogram) {
  ++histogram[symbol.main];
  switch (SecondTableOf(symbol)) {
    case SecondTable::Distance:
      ++histogram[MainSymbols + symbol.second];
      break;
    case SecondTable::Repeat:
      ++histogram[MainSymbols + DistanceSymbols + symbol.second];
      break;
    case SecondTable::None:
      break;
  }
}

}  // namespace rar_writer
