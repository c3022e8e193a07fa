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
#include "archive/reader_state.h"

// Fills table from n code lengths (only their low four bits count).
void BuildDecodeTable(const uint8_t* lengths, DecodeTable& table, uint32_t n);

// Decodes a symbol the long way: the code length from limits, then its index.
uint32_t DecodeSymbolSlow(const DecodeTable& table, uint32_t v);

// Decodes and consumes one symbol.
inline uint32_t DecodeSymbol(const DecodeTable& table) {
  uint32_t v = PeekBits16() & 0xFFFE;
  uint32_t quick = table.quick[v >> (16 - QuickBits)];
  if (quick != 0) {
    SkipBits(quick & 15);
    return quick >> 4;
  }
  return DecodeSymbolSlow(table, v);
}

// Reads a table header and new code lengths, and rebuilds the tables.
void ReadCodeLengths();

// At the end of an entry: reads a table change that stands right behind its last symbol,
// for the next entry of a solid archive.
void ReadTrailingTables();
