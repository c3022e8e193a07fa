#include "archive/huffman.h"

#include <cstring>

namespace {

// The smallest length L (first..14) with v below limits[L]; 15 when there is none. Limits
// never decrease with L, so for first = 1 the search halves the range: at most four
// comparisons. The decoding loops come here only for codes longer than LookupBits, and
// search upwards from there.
uint32_t CodeLength(const DecodeTable& table, uint32_t v, uint32_t first) {
  const uint32_t* limits = table.limits;
  if (first > 1) {
    uint32_t length = first;
    while (length < 15 && v >= limits[length]) length++;
    return length;
  }
  if (v < limits[8]) {
    if (v < limits[4]) {
      if (v < limits[2]) return v < limits[1] ? 1 : 2;
      return v < limits[3] ? 3 : 4;
    }
    if (v < limits[6]) return v < limits[5] ? 5 : 6;
    return v < limits[7] ? 7 : 8;
  }
  if (v < limits[12]) {
    if (v < limits[10]) return v < limits[9] ? 9 : 10;
    return v < limits[11] ? 11 : 12;
  }
  if (v < limits[14]) return v < limits[13] ? 13 : 14;
  return 15;
}

// The symbol of a code of the given length: its rank among the codes of that length, plus
// where they begin. Damaged lengths can point past the symbols: that reads as symbol 0's slot.
uint32_t SymbolAt(const DecodeTable& table, uint32_t v, uint32_t length) {
  uint32_t index = ((v - table.limits[length - 1]) >> (16 - length)) + table.first_index[length];
  if (index >= table.symbol_count) index = 0;
  return table.symbols[index];
}

// Every LookupBits-bit prefix whose code is LookupBits or shorter decodes by one lookup.
// Those codes are decided by the top bits alone: every limit up to length L is a multiple of
// 2^(16 - L) (or 65,535 when the lengths are oversubscribed, above every even v), so all v
// that share the prefix find the same length and symbol.
void BuildLookup(DecodeTable& table) {
  for (uint32_t prefix = 0; prefix < (1u << LookupBits); prefix++) {
    uint32_t v = prefix << (16 - LookupBits);
    uint32_t length = CodeLength(table, v, 1);
    table.lookup[prefix] =
        length <= LookupBits ? table.meanings[SymbolAt(table, v, length)] | length : 0;
  }
}

// Reads the two-bit header: the mode and, in the audio mode, the channel count. Returns the
// number of lengths that follow.
uint32_t ReadTableHeader(DecoderTables& tables, PackedInput& input) {
  uint32_t h = PeekBits16(input);
  tables.audio_mode = (h & 0x8000) != 0;
  if ((h & 0x4000) == 0) std::memset(tables.previous_lengths, 0, MaxTableLengths);
  SkipBits(input, 2);
  if (!tables.audio_mode) return LzTableLengths;
  tables.channel_count = ((h >> 12) & 3) + 1;
  if (tables.current_channel >= tables.channel_count) tables.current_channel = 0;
  SkipBits(input, 2);
  return tables.channel_count * AudioSymbols;
}

// Reads total code lengths into lengths through the pre-code (see the format notes above).
void ReadLengths(ReaderState& reader, uint8_t* lengths, uint32_t total) {
  DecoderTables& tables = reader.tables;
  PackedInput& input = reader.input;
  uint8_t pre[LengthCodeSymbols];
  for (uint32_t i = 0; i < LengthCodeSymbols; i++)
    pre[i] = static_cast<uint8_t>(ReadBits(input, 4));
  BuildDecodeTable(pre, tables.length_code_table, LengthCodeSymbols);

  uint32_t i = 0;
  while (i < total) {
    if (input.pos > InputSize - 5) RefillInput(reader, false);
    uint32_t s = DecodeSymbol(tables.length_code_table, input);
    if (s < 16) {
      lengths[i] = static_cast<uint8_t>((s + tables.previous_lengths[i]) & 15);
      i++;
    } else if (s == 16) {
      // Repeats the length before; at position 0 there is none, and 0 stands in for it.
      uint32_t count = ReadBits(input, 2) + 3;
      uint8_t previous = i > 0 ? lengths[i - 1] : 0;
      for (; count > 0 && i < total; count--) lengths[i++] = previous;
    } else {
      uint32_t count = s == 17 ? ReadBits(input, 3) + 3 : ReadBits(input, 7) + 11;
      for (; count > 0 && i < total; count--) lengths[i++] = 0;
    }
  }
}

}  // namespace

void BuildDecodeTable(const uint8_t* lengths, DecodeTable& table, uint32_t n,
                      const SymbolMeanings& meanings) {
  uint32_t count[16] = {};
  for (uint32_t i = 0; i < n; i++) count[lengths[i] & 15]++;
  count[0] = 0;

  uint32_t next[16] = {};
  uint32_t code = 0;
  table.limits[0] = 0;
  table.first_index[0] = 0;
  for (uint32_t length = 1; length < 16; length++) {
    code = 2 * (code + count[length]);
    uint32_t limit = code << (15 - length);
    table.limits[length] = limit > 0xFFFF ? 0xFFFF : limit;
    table.first_index[length] = table.first_index[length - 1] + count[length - 1];
    next[length] = table.first_index[length];
  }
  for (uint32_t i = 0; i < n; i++) {
    uint32_t length = lengths[i] & 15;
    if (length != 0) table.symbols[next[length]++] = i;
  }
  table.symbol_count = n;
  table.meanings = meanings.data();
  BuildLookup(table);
}

uint32_t DecodeSymbolSlow(const DecodeTable& table, uint32_t v, uint32_t* length,
                          uint32_t first_length) {
  *length = CodeLength(table, v, first_length);
  return SymbolAt(table, v, *length);
}

void ReadCodeLengths(ReaderState& reader) {
  DecoderTables& tables = reader.tables;
  if (reader.input.pos > InputSize - 25) RefillInput(reader, false);
  uint32_t total = ReadTableHeader(tables, reader.input);

  // Lengths past total stay 0: a later delta header reads them as its base.
  uint8_t lengths[MaxTableLengths] = {};
  ReadLengths(reader, lengths, total);

  if (tables.audio_mode) {
    for (uint32_t c = 0; c < tables.channel_count; c++) {
      BuildDecodeTable(lengths + c * AudioSymbols, tables.audio_tables[c], AudioSymbols);
    }
  } else {
    BuildDecodeTable(lengths, tables.main_table, MainSymbols, MainMeanings);
    BuildDecodeTable(lengths + MainSymbols, tables.distance_table, DistanceSymbols,
                     DistanceMeanings);
    BuildDecodeTable(lengths + MainSymbols + DistanceSymbols, tables.repeat_length_table,
                     RepeatLengthSymbols, RepeatLengthMeanings);
  }
  std::memcpy(tables.previous_lengths, lengths, MaxTableLengths);
}

void ReadTrailingTables(ReaderState& reader) {
  DecoderTables& tables = reader.tables;
  PackedInput& input = reader.input;
  if (input.top < input.pos + 5) return;
  if (tables.audio_mode) {
    if (DecodeSymbol(tables.audio_tables[tables.current_channel], input) == 256) {
      ReadCodeLengths(reader);
    }
  } else {
    if (DecodeSymbol(tables.main_table, input) == 269) ReadCodeLengths(reader);
  }
}
