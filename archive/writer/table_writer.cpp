#include "archive/writer/table_writer.h"

#include <algorithm>

#include "archive/writer/format_tables.h"
#include "archive/writer/huffman.h"

namespace rar_writer {

namespace {

// One pre-code symbol: 0..15 a length (or a change of length), 16 repeat the previous length
// 3..6 times (2 extra bits), 17 zeros 3..10 times (3 bits), 18 zeros 11..138 times (7 bits).
struct PreSymbol {
  uint8_t symbol;
  uint8_t extra;
};

constexpr int PreExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

// Runs of zeros become 17/18 and runs of an equal length become 16 (both write absolute
// lengths, also in delta coding); everything else is a single value, which in delta coding
// is the change from the previous table.
std::vector<PreSymbol> RunLengthCode(const std::vector<uint8_t>& lengths, const uint8_t* base) {
  std::vector<PreSymbol> out;
  const size_t total = lengths.size();
  size_t i = 0;
  while (i < total) {
    const uint8_t value = lengths[i];
    size_t run = 1;
    while (i + run < total && lengths[i + run] == value) ++run;
    const bool delta_is_free = base != nullptr && base[i] == value;
    if (value == 0 && run >= 3 && !delta_is_free) {
      size_t n = std::min<size_t>(run, 138);
      if (n >= 11) {
        out.push_back({18, static_cast<uint8_t>(n - 11)});
      } else {
        out.push_back({17, static_cast<uint8_t>(n - 3)});
      }
      i += n;
      continue;
    }
    if (i > 0 && lengths[i - 1] == value && run >= 3 && !delta_is_free) {
      size_t n = std::min<size_t>(run, 6);
      out.push_back({16, static_cast<uint8_t>(n - 3)});
      i += n;
      continue;
    }
    const uint8_t previous = base != nullptr ? base[i] : 0;
    out.push_back({static_cast<uint8_t>((value - previous) & 15), 0});
    ++i;
  }
  return out;
}

struct Coding {
  std::vector<PreSymbol> symbols;
  std::vector<uint8_t> pre_lengths;
  uint64_t bits = 0;
};

Coding MakeCoding(const std::vector<uint8_t>& lengths, const uint8_t* base, int mode_bits) {
  Coding coding;
  coding.symbols = RunLengthCode(lengths, base);
  std::vector<uint32_t> frequencies(PreCodeSymbols, 0);
  for (const PreSymbol& p : coding.symbols) ++frequencies[p.symbol];
  coding.pre_lengths = BuildCodeLengths(frequencies, MaxCodeLength);
  coding.bits = mode_bits + 4 * PreCodeSymbols + CodedBits(frequencies, coding.pre_lengths);
  for (const PreSymbol& p : coding.symbols) coding.bits += PreExtraBits[p.symbol];
  return coding;
}

int ModeBits(const TableHeader& header) {
  return header.audio ? 4 : 2;
}

bool DeltaAllowed(const TableHeader& header, const LengthHistory& history) {
  return static_cast<int>(header.lengths.size()) <= history.total;
}

Coding BestCoding(const TableHeader& header, const LengthHistory& history, bool* delta) {
  Coding plain = MakeCoding(header.lengths, nullptr, ModeBits(header));
  *delta = false;
  if (DeltaAllowed(header, history)) {
    Coding changes = MakeCoding(header.lengths, history.lengths, ModeBits(header));
    if (changes.bits < plain.bits) {
      *delta = true;
      return changes;
    }
  }
  return plain;
}

}  // namespace

uint64_t TableHeaderBits(const TableHeader& header, const LengthHistory& history) {
  bool delta;
  return BestCoding(header, history, &delta).bits;
}

// Header bits: 1 audio mode, 1 keep the previous lengths (delta coding); in the audio mode
// 2 bits of channel count - 1. Then 19 x 4 bits of pre-code lengths and the coded lengths.
void WriteTableHeader(BitWriter& out, const TableHeader& header, LengthHistory& history) {
  bool delta;
  Coding coding = BestCoding(header, history, &delta);
  out.Put(header.audio ? 1 : 0, 1);
  out.Put(delta ? 1 : 0, 1);
  if (header.audio) out.Put(static_cast<uint32_t>(header.channels - 1), 2);
  for (int i = 0; i < PreCodeSymbols; ++i) out.Put(coding.pre_lengths[i], 4);
  std::vector<uint16_t> codes = CanonicalCodes(coding.pre_lengths);
  for (const PreSymbol& p : coding.symbols) {
    out.Put(codes[p.symbol], coding.pre_lengths[p.symbol]);
    out.Put(p.extra, PreExtraBits[p.symbol]);
  }
  if (!delta) std::fill(std::begin(history.lengths), std::end(history.lengths), 0);
  std::copy(header.lengths.begin(), header.lengths.end(), history.lengths);
  history.total = static_cast<int>(header.lengths.size());
}

}  // namespace rar_writer
