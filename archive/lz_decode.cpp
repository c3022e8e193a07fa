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
// Before each symbol the buffer is refilled once the read position passes this byte: a
// symbol with its extra bits takes at most seven bytes.
constexpr int32_t RefillPoint = InputSize - 30;

// What a run of symbols works on, held in locals (see BitCursor): the read position, the
// window and its positions and recent distances, and the bytes still due.
struct Run {
  BitCursor in;
  int32_t input_top;
  uint8_t* window;
  LzState lz;
  int64_t bytes_left;
};

Run StartRun() {
  return {TakeCursor(), Reader.input.top, Reader.extraction.window, Reader.lz,
          Reader.extraction.bytes_left};
}

void EndRun(const Run& r) {
  StoreCursor(r.in);
  Reader.lz = r.lz;
  Reader.extraction.bytes_left = r.bytes_left;
}

// True when fewer than FlushMargin bytes stay free ahead of the write position.
bool NearlyFull(const LzState& lz) {
  return lz.flushed_pos != lz.write_pos &&
         ((lz.flushed_pos - lz.write_pos) & WindowMask) < FlushMargin;
}

// The checks the decoding loop makes before every symbol all pass: bytes are still due, the
// packed data lasts, the buffer needs no refill and the window no flush. While they do, a
// run goes on decoding without returning to that loop.
bool RunGoesOn(const Run& r) {
  return r.bytes_left >= 0 && r.in.BytePos() < r.input_top && r.in.BytePos() <= RefillPoint &&
         !NearlyFull(r.lz);
}

void PutByte(Run& r, uint8_t b) {
  r.window[r.lz.write_pos] = b;
  r.lz.write_pos = (r.lz.write_pos + 1) & WindowMask;
  r.bytes_left--;
}

// Copies length bytes within the window as a byte-by-byte copy from the oldest byte would:
// a source less than the length behind the target repeats its pattern; a source ahead of the
// target (a distance near the window size) is read before it is overwritten. Blocks of 16
// or 8 bytes give the same bytes whenever the source is at least that far behind, or ahead:
// every byte a block reads is final (written before, or not touched by this copy).
void CopyBytes(uint8_t* target, const uint8_t* source, uint32_t length, uint32_t distance) {
  uint32_t i = 0;
  if (distance >= 16) {
    for (; i + 16 <= length; i += 16) {
      uint8_t block[16];
      std::memcpy(block, source + i, 16);
      std::memcpy(target + i, block, 16);
    }
  }
  if (distance >= 8) {
    for (; i + 8 <= length; i += 8) {
      uint8_t block[8];
      std::memcpy(block, source + i, 8);
      std::memcpy(target + i, block, 8);
    }
  } else if (distance == 1) {
    std::memset(target, source[0], length);
    return;
  }
  for (; i < length; i++) target[i] = source[i];
}

// Every match, a repeat too, becomes the last match and enters the ring of recent distances.
void CopyMatch(Run& r, uint32_t length, uint32_t distance) {
  LzState& lz = r.lz;
  lz.last_match_length = length;
  lz.recent_distances[lz.recent_index & 3] = distance;
  lz.recent_index++;
  lz.last_match_distance = distance;
  r.bytes_left -= length;

  uint32_t dst = lz.write_pos;
  uint32_t src = (dst - distance) & WindowMask;
  lz.write_pos = (dst + length) & WindowMask;
  if (dst + length <= WindowSize && src + length <= WindowSize) {
    CopyBytes(r.window + dst, r.window + src, length, distance);
    return;
  }
  // Source or target wraps around the window's end.
  for (uint32_t i = 0; i < length; i++) {
    r.window[(dst + i) & WindowMask] = r.window[(src + i) & WindowMask];
  }
}

// Symbols 270..297: a length slot, then a distance slot.
void DecodeNewMatch(Run& r, uint32_t symbol) {
  uint32_t k = symbol - 270;
  uint32_t length = LengthBase[k] + 3 + r.in.Read(LengthExtraBits[k]);
  uint32_t d = DecodeSymbol(Reader.tables.distance_table, r.in);
  uint32_t distance = DistanceBase[d] + 1 + r.in.Read(DistanceExtraBits[d]);
  if (distance >= 0x40000) length++;
  if (distance >= 0x2000) length++;
  CopyMatch(r, length, distance);
}

// Symbols 257..260: the 1st..4th most recent distance, with a length slot of its own.
void DecodeRecentMatch(Run& r, uint32_t symbol) {
  uint32_t distance = r.lz.recent_distances[(r.lz.recent_index - (symbol - 256)) & 3];
  uint32_t s = DecodeSymbol(Reader.tables.repeat_length_table, r.in);
  uint32_t length = LengthBase[s] + 2 + r.in.Read(LengthExtraBits[s]);
  if (distance >= 0x101) length++;
  if (distance >= 0x2000) length++;
  if (distance >= 0x40000) length++;
  CopyMatch(r, length, distance);
}

// Symbols 261..268: two bytes from at most 256 back.
void DecodeShortMatch(Run& r, uint32_t symbol) {
  uint32_t k = symbol - 261;
  CopyMatch(r, 2, ShortDistanceBase[k] + 1 + r.in.Read(ShortDistanceExtraBits[k]));
}

// LZ symbols, at least one, until a check of the decoding loop is due or new tables were read.
void DecodeLzRun() {
  Run r = StartRun();
  const DecodeTable& main_table = Reader.tables.main_table;
  do {
    uint32_t s = DecodeSymbol(main_table, r.in);
    if (s < 256) {
      PutByte(r, static_cast<uint8_t>(s));
    } else if (s >= 270) {
      DecodeNewMatch(r, s);
    } else if (s == 269) {
      EndRun(r);
      ReadCodeLengths();
      return;
    } else if (s == 256) {
      CopyMatch(r, r.lz.last_match_length, r.lz.last_match_distance);
    } else if (s <= 260) {
      DecodeRecentMatch(r, s);
    } else {
      DecodeShortMatch(r, s);
    }
  } while (RunGoesOn(r));
  EndRun(r);
}

// Audio symbols, at least one, likewise: each a byte delta of the current channel, or 256
// for new tables.
void DecodeAudioRun() {
  Run r = StartRun();
  DecoderTables& tables = Reader.tables;
  AudioState audio = Reader.audio;
  uint32_t channel = tables.current_channel;
  do {
    uint32_t s = DecodeSymbol(tables.audio_tables[channel], r.in);
    if (s == 256) {
      EndRun(r);
      Reader.audio = audio;
      tables.current_channel = channel;
      ReadCodeLengths();
      return;
    }
    PutByte(r, DecodeAudioSample(audio, channel, s));
    if (++channel == tables.channel_count) channel = 0;
  } while (RunGoesOn(r));
  EndRun(r);
  Reader.audio = audio;
  tables.current_channel = channel;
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
    if (Reader.input.pos > RefillPoint) RefillInput(false);
    if (NearlyFull(Reader.lz)) FlushWindow();
    if (Reader.tables.audio_mode) {
      DecodeAudioRun();
    } else {
      DecodeLzRun();
    }
  }
  ReadTrailingTables();
  FlushWindow();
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
