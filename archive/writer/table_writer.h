// Writing a table header: the mode bits, the 19 four-bit lengths of the pre-code, and the new
// code lengths coded with it, either as they are or as changes (mod 16) on the lengths of the
// table read before.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/writer/bit_writer.h"

namespace rar_writer {

// What the decoder remembers of the last table it read: the base of delta-coded lengths.
struct LengthHistory {
  uint8_t lengths[1028] = {};
  // Entries of the last table read. Deltas are only used for tables no longer than that, so
  // the writer never depends on what a decoder keeps beyond the entries it was sent.
  int total = 0;
};

struct TableHeader {
  bool audio = false;
  int channels = 1;              // 1..4 in the audio mode
  std::vector<uint8_t> lengths;  // 374 entries (LZ) or 257 per channel (audio)
};

// Bits the header takes, with the cheaper of the two codings.
uint64_t TableHeaderBits(const TableHeader& header, const LengthHistory& history);

// Writes the header with the cheaper coding and updates the history as the decoder does.
void WriteTableHeader(BitWriter& out, const TableHeader& header, LengthHistory& history);

}  // namespace rar_writer
