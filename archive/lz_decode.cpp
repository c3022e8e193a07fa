#include "archive/lz_decode.h"

#include <cstring>

#include "archive/audio_decode.h"
#include "archive/bit_input.h"
#include "archive/extraction_log.h"
#include "archive/huffman.h"
#include "archive/reader_state.h"

namespace {

constexpr uint32_t LengthBase[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10,  12,  14,  16,  20,
                                     24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
constexpr uint8_t LengthExtraBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                         2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
constexpr uint32_t DistanceBase[48] = {
    0,      1,      2,      3,      4,      6,      8,      12,     16,     24,     32,     48,
    64,     96,     128,    192,    256,    384,    512,    768,    1024,   1536,   2048,   3072,
    4096,   6144,   8192,   12288,  16384,  24576,  32768,  49152,  65536,  98304,  131072, 196608,
    262144, 327680, 393216, 458752, 524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
constexpr uint8_t DistanceExtraBits[48] = {
    0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
constexpr uint32_t ShortDistanceBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
constexpr uint8_t ShortDistanceExtraBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

// A step writes at most 260 bytes (224 + 31 + 3 + 2); the window keeps more than that free
// ahead of the write position, so no byte is overwritten before it is flushed.
constexpr uint32_t FlushMargin = 270;

void PutByte(uint8_t b) {
  LzState& lz = Reader.lz;
  Reader.extraction.window[lz.write_pos] = b;
  lz.write_pos = (lz.write_pos + 1) & WindowMask;
  Reader.extraction.bytes_left--;
}

// Symbols 270..297: a length slot, then a distance slot.
void DecodeNewMatch(uint32_t symbol) {
  uint32_t k = symbol - 270;
  uint32_t length = LengthBase[k] + 3 + ReadBits(LengthExtraBits[k]);
  uint32_t d = DecodeSymbol(Reader.tables.distance_table);
  uint32_t distance = DistanceBase[d] + 1 + ReadBits(DistanceExtraBits[d]);
  if (distance >= 0x40000) length++;
  if (distance >= 0x2000) length++;
  CopyMatch(length, distance);
}

// Symbols 257..260: the 1st..4th most recent distance, with a length slot of its own.
void DecodeRecentMatch(uint32_t symbol) {
  const LzState& lz = Reader.lz;
  uint32_t distance = lz.recent_distances[(lz.recent_index - (symbol - 256)) & 3];
  uint32_t r = DecodeSymbol(Reader.tables.repeat_length_table);
  uint32_t length = LengthBase[r] + 2 + ReadBits(LengthExtraBits[r]);
  if (distance >= 0x101) length++;
  if (distance >= 0x2000) length++;
  if (distance >= 0x40000) length++;
  CopyMatch(length, distance);
}

// Symbols 261..268: two bytes from at most 256 back.
void DecodeShortMatch(uint32_t symbol) {
  uint32_t k = symbol - 261;
  CopyMatch(2, ShortDistanceBase[k] + 1 + ReadBits(ShortDistanceExtraBits[k]));
}

void DecodeLzSymbol() {
  uint32_t s = DecodeSymbol(Reader.tables.main_table);
  if (s < 256) {
    PutByte(static_cast<uint8_t>(s));
  } else if (s >= 270) {
    DecodeNewMatch(s);
  } else if (s == 269) {
    ReadCodeLengths();
  } else if (s == 256) {
    CopyMatch(Reader.lz.last_match_length, Reader.lz.last_match_distance);
  } else if (s <= 260) {
    DecodeRecentMatch(s);
  } else {
    DecodeShortMatch(s);
  }
}

void DecodeAudioSymbol() {
  DecoderTables& tables = Reader.tables;
  uint32_t s = DecodeSymbol(tables.audio_tables[tables.current_channel]);
  if (s == 256) {
    ReadCodeLengths();
    return;
  }
  PutByte(DecodeAudioSample(s));
  if (++tables.current_channel == tables.channel_count) tables.current_channel = 0;
}

// True when fewer than FlushMargin bytes stay free ahead of the write position.
bool WindowNearlyFull() {
  const LzState& lz = Reader.lz;
  return lz.flushed_pos != lz.write_pos &&
         ((lz.flushed_pos - lz.write_pos) & WindowMask) < FlushMargin;
}

}  // namespace

void ResetDecoder() {
  Reader.input.pos = 0;
  Reader.input.bit = 0;
  if (Reader.extraction.entry.flags & EntrySolidFlag) return;
  Reader.audio = AudioState{};
  Reader.lz = LzState{};
  Reader.tables.current_channel = 0;
  std::memset(Reader.extraction.window, 0, WindowSize);
  std::memset(Reader.tables.previous_lengths, 0, MaxTableLengths);
}

void Decompress(uint8_t* window) {
  ExtractionState& x = Reader.extraction;
  x.window = window;
  ResetDecoder();
  RefillInput(true);
  if (!(x.entry.flags & EntrySolidFlag)) ReadCodeLengths();

  // Damaged data can keep yielding symbols that produce no byte; every symbol consumes at
  // least one bit, so stopping once the packed data is used up bounds the loop.
  for (x.bytes_left--; x.bytes_left >= 0 && !InputExhausted();) {
    if (Reader.input.pos > InputSize - 30) RefillInput(false);
    if (WindowNearlyFull()) FlushWindow();
    if (Reader.tables.audio_mode) {
      DecodeAudioSymbol();
    } else {
      DecodeLzSymbol();
    }
  }
  ReadTrailingTables();
  FlushWindow();
}

void CopyMatch(uint32_t length, uint32_t distance) {
  LzState& lz = Reader.lz;
  lz.last_match_length = length;
  lz.recent_distances[lz.recent_index & 3] = distance;
  lz.recent_index++;
  lz.last_match_distance = distance;
  Reader.extraction.bytes_left -= length;

  uint8_t* window = Reader.extraction.window;
  uint32_t dst = lz.write_pos;
  uint32_t src = (dst - distance) & WindowMask;
  lz.write_pos = (dst + length) & WindowMask;
  if (dst + length <= WindowSize && src + length <= WindowSize) {
    // Neither range wraps. Source and target that do not overlap (on either side: a distance
    // near the window size puts the source just ahead of the target) copy in one piece; an
    // overlapping copy runs byte by byte (a distance below the length repeats the pattern).
    if (distance >= length && WindowSize - distance >= length) {
      std::memcpy(window + dst, window + src, length);
    } else {
      for (uint32_t i = 0; i < length; i++) window[dst + i] = window[src + i];
    }
    return;
  }
  for (uint32_t i = 0; i < length; i++) {
    window[(dst + i) & WindowMask] = window[(src + i) & WindowMask];
  }
}

void FlushWindow() {
  ExtractionState& x = Reader.extraction;
  LzState& lz = Reader.lz;
  uint32_t from = lz.flushed_pos;
  lz.flushed_pos = lz.write_pos;
  if (!x.found) return;

  uint32_t n = (lz.write_pos - from) & WindowMask;
  if (uint64_t{*x.size_output} + n > x.entry.unpacked_size) {
    READER_LOG("Fatal! Buffer overrun during decompression!");
    x.bytes_left = -1;
    return;
  }
  uint8_t* out = x.output + *x.size_output;
  if (from + n <= WindowSize) {
    std::memcpy(out, x.window + from, n);
  } else {
    uint32_t first = WindowSize - from;
    std::memcpy(out, x.window + from, first);
    std::memcpy(out + first, x.window, n - first);
  }
  *x.size_output += n;
}
