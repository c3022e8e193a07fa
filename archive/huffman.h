// Canonical Huffman tables: how their code lengths are read from the stream, how a decode
// table is built from code lengths, and how one symbol is decoded.
//
// Format notes: a table header starts with two bits. Bit 15 switches the audio mode on
// (then two more bits give the channel count minus one); bit 14 clear means "forget the
// previous lengths", bit 14 set makes every new length a delta, mod 16, on the length at the
// same position of the previous table. Then come 19 four-bit lengths of a pre-code, and the
// code lengths of all tables in a row, coded with that pre-code:
//   0..15  the length is (symbol + previous length) mod 16
//   16     repeat the length before, 3..6 times (2 extra bits)
//   17     3..10 zero lengths (3 extra bits)
//   18     11..138 zero lengths (7 extra bits)
// Runs stop at the end of the tables. In the LZ mode the row holds 374 lengths: 298 of the
// main table, 48 of the distance table and 28 of the repeat-length table; in the audio mode
// 257 per channel. A length of 0 means "no code"; lengths are at most 15 bits.
//
// Codes are canonical: shorter codes first, and within one length in symbol order. A
// decode table keeps, per length L, the left-aligned upper bound of all codes of length L
// or less (limits) and where the symbols of length L begin (first_index).
#pragma once

#include <cstdint>

#include "archive/bit_input.h"
#include "archive/lz_symbols.h"
#include "archive/reader_state.h"

// Fills table from n code lengths (only their low four bits count). meanings gives the entry
// of each symbol in the lookup table (see lz_symbols.h); by default the symbol itself.
void BuildDecodeTable(const uint8_t* lengths, DecodeTable& table, uint32_t n,
                      const SymbolMeanings& meanings = PlainMeanings);

// Decodes a symbol the way the format describes it, from the 16 bits v (lowest bit clear):
// the smallest code length L with v below limits[L] (from first_length on; 15 when there is
// none), then the symbol's index among the codes of that length. Stores L in *length.
uint32_t DecodeSymbolSlow(const DecodeTable& table, uint32_t v, uint32_t* length,
                          uint32_t first_length = 1);

// The entry of the symbol at the front of window (BitCursor::Window), with its code length:
// one lookup for codes up to LookupBits long, the long way for the rare longer ones.
inline uint32_t DecodeEntry(const DecodeTable& table, uint64_t window) {
  uint32_t entry = table.lookup[window >> (64 - LookupBits)];
  if (entry != 0) [[likely]]
    return entry;
  uint32_t length;
  uint32_t v = static_cast<uint32_t>(window >> 48) & 0xFFFE;
  uint32_t symbol = DecodeSymbolSlow(table, v, &length, LookupBits + 1);
  // A table never built (a solid entry first in a run) decodes every code as symbol 0.
  const uint32_t* meanings = table.meanings != nullptr ? table.meanings : PlainMeanings.data();
  return meanings[symbol] | length;
}

// Decodes and consumes one symbol at the cursor.
inline uint32_t DecodeSymbol(const DecodeTable& table, BitCursor& in) {
  uint32_t length;
  uint32_t symbol = DecodeSymbolSlow(table, in.Peek16() & 0xFFFE, &length);
  in.Skip(length);
  return symbol;
}

// Decodes and consumes one symbol of the packed input.
inline uint32_t DecodeSymbol(const DecodeTable& table, PackedInput& input) {
  BitCursor in = TakeCursor(input);
  uint32_t symbol = DecodeSymbol(table, in);
  StoreCursor(input, in);
  return symbol;
}

// Reads a table header and new code lengths, and rebuilds the tables.
void ReadCodeLengths(ReaderState& reader);

// At the end of an entry: reads a table change that stands right behind its last symbol,
// for the next entry of a solid archive.
void ReadTrailingTables(ReaderState& reader);
