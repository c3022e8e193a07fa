#include "archive/lz_decode.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "archive/audio_decode.h"
#include "archive/bit_input.h"
#include "archive/crc32.h"
#include "archive/reader_messages.h"
#include "archive/first_bytes.h"
#include "archive/huffman.h"
#include "archive/lz_symbols.h"
#include "archive/match_copy.h"
#include "archive/reader_state.h"

namespace {

// A step writes at most 260 bytes (224 + 31 + 3 + 2); the window keeps more than that free
// ahead of the write position, so no byte is overwritten before it is flushed.
constexpr uint32_t FlushMargin = 270;
constexpr uint32_t MaxStepBytes = 260;
// Before each symbol the buffer is refilled once the read position passes this byte: a
// symbol with its extra bits takes at most seven bytes.
constexpr int32_t RefillPoint = InputSize - 30;
// How far one step moves the read position at most: an LZ step reads at most 51 bits (code,
// length bits, distance code, distance bits), an audio step one code of at most 15 bits; from
// any bit of a byte on, that ends at most 7 and 2 bytes further on.
constexpr int32_t MaxLzStepInput = 7;
constexpr int32_t MaxAudioStepInput = 2;

// What a run of symbols works on, held in locals (see BitCursor): the read position, the
// window and its positions and recent distances, and the bytes still due.
//
// bits holds the stream from the read position on, as BitCursor::Window loaded it and
// shifted since past the bits used, with valid bits at its top. Short codes follow each other
// from it: the next code is looked up as soon as the one before is shifted out, without
// waiting for a new load from the buffer (which waits for the read position). It is reloaded
// once fewer than 16 bits are left, the most a code needs (see DecodeEntry).
struct Run {
  BitCursor in;
  uint64_t bits;
  uint32_t valid;
  int32_t input_top;
  uint8_t* window;
  LzState lz;
  int64_t bytes_left;
};

Run StartRun(const ReaderState& reader) {
  Run r{};
  r.in = TakeCursor(reader.input);
  r.input_top = reader.input.top;
  r.window = reader.extraction.window;
  r.lz = reader.lz;
  r.bytes_left = reader.extraction.bytes_left;
  return r;
}

// The stream from the read position on, with at least 16 valid bits.
[[gnu::always_inline]] inline uint64_t PeekCode(Run& r) {
  if (r.valid < 16) {
    r.bits = r.in.Window();
    r.valid = r.in.WindowBits();
  }
  return r.bits;
}

// What may follow the main code of a match: the extra bits of a length (5 at most), then a
// distance code (whose lookup reads 16 bits) and its extra bits (16 at most).
constexpr uint32_t MatchTailBits = 5 + 15 + 16;

// Makes sure bits holds the whole rest of a match.
[[gnu::always_inline]] inline void PeekMatchTail(Run& r) {
  if (r.valid < MatchTailBits) {
    r.bits = r.in.Window();
    r.valid = r.in.WindowBits();
  }
}

// Consumes n bits (as many as valid at most).
[[gnu::always_inline]] inline void Consume(Run& r, uint32_t n) {
  r.in.Skip(n);
  r.bits <<= n;
  r.valid -= n;
}

[[gnu::always_inline]] inline void EndRun(ReaderState& reader, Run& r) {
  r.lz.write_pos &= WindowMask;
  StoreCursor(reader.input, r.in);
  reader.lz = r.lz;
  reader.extraction.bytes_left = r.bytes_left;
}

// True when fewer than FlushMargin bytes stay free ahead of the write position.
bool NearlyFull(const LzState& lz) {
  return lz.flushed_pos != lz.write_pos &&
         ((lz.flushed_pos - lz.write_pos) & WindowMask) < FlushMargin;
}

// The decoding loop checks four things before every symbol: bytes are still due, the packed
// data lasts (the symbol starts before the buffer's end), the buffer needs no refill and the
// window no flush. A step moves the read position and the write position by bounded amounts,
// so from where a run starts the number of steps for which all four checks must pass is
// known in advance: a batch of that many steps runs with no check at all, and also never
// reaches the window's end, so its positions need no wrapping. Returns 0 when even one step
// is not certain: the careful step, with every check, takes over (near the end of an entry, of
// the buffer, of the window).
[[gnu::always_inline]] inline uint32_t SafeSteps(const Run& r, int32_t step_input,
                                                 uint32_t step_bytes) {
  int32_t pos = r.in.BytePos();
  int32_t last_start = r.input_top - 1 < RefillPoint ? r.input_top - 1 : RefillPoint;
  if (pos > last_start || r.bytes_left < 0) return 0;
  const LzState& lz = r.lz;
  uint32_t free =
      lz.flushed_pos == lz.write_pos ? WindowSize : (lz.flushed_pos - lz.write_pos) & WindowMask;
  if (free < FlushMargin) return 0;
  uint64_t steps = static_cast<uint32_t>(last_start - pos) / step_input + 1;
  steps = std::min<uint64_t>(steps, (free - FlushMargin) / step_bytes + 1);
  steps = std::min<uint64_t>(steps, static_cast<uint64_t>(r.bytes_left) / step_bytes + 1);
  steps = std::min<uint64_t>(steps, (WindowSize - lz.write_pos) / step_bytes);
  return static_cast<uint32_t>(steps);
}

// In a batch the write position never wraps; a careful step wraps it after every byte.
template <bool Careful>
[[gnu::always_inline]] inline void PutByte(Run& r, uint8_t b) {
  r.window[r.lz.write_pos] = b;
  r.lz.write_pos = Careful ? (r.lz.write_pos + 1) & WindowMask : r.lz.write_pos + 1;
  r.bytes_left--;
}

// Every match, a repeat too, becomes the last match and enters the ring of recent distances.
template <bool Careful>
[[gnu::always_inline]] inline void CopyMatch(Run& r, uint32_t length, uint32_t distance) {
  LzState& lz = r.lz;
  lz.last_match_length = length;
  lz.recent_distances[lz.recent_index & 3] = distance;
  lz.recent_index++;
  lz.last_match_distance = distance;
  r.bytes_left -= length;
  CopyMatchBytes(r.window, lz.write_pos, length, distance);
  lz.write_pos = Careful ? (lz.write_pos + length) & WindowMask : lz.write_pos + length;
}

// One LZ symbol with what follows it: the main code, then the extra bits of a length, the
// distance code and its extra bits, as the symbol asks. Returns false for symbol 269 (new
// tables follow), consumed, with nothing else done.
template <bool Careful>
[[gnu::always_inline]] inline bool LzStep(Run& r, const DecoderTables& tables) {
  uint32_t entry = DecodeEntry(tables.main_table, PeekCode(r));
  Consume(r, EntryCodeLength(entry));
  if (EntryKind(entry) == SymbolKind::Plain) [[likely]] {  // a literal
    PutByte<Careful>(r, static_cast<uint8_t>(EntryValue(entry)));
    return true;
  }

  PeekMatchTail(r);
  // A slot: the entry's base plus its extra bits, which follow the code.
  auto slot = [&r](uint32_t e) {
    uint32_t n = EntryExtraBits(e);
    uint32_t value = EntryValue(e) + BitCursor::TopBits(r.bits, n);
    Consume(r, n);
    return value;
  };
  // The next code, as an entry.
  auto next_code = [&r](const DecodeTable& table) {
    uint32_t e = DecodeEntry(table, r.bits);
    Consume(r, EntryCodeLength(e));
    return e;
  };

  switch (EntryKind(entry)) {
    case SymbolKind::NewMatch: {
      uint32_t length = slot(entry);
      uint32_t distance = slot(next_code(tables.distance_table));
      if (distance >= 0x40000) length++;
      if (distance >= 0x2000) length++;
      CopyMatch<Careful>(r, length, distance);
      return true;
    }
    case SymbolKind::RecentMatch: {
      uint32_t distance = r.lz.recent_distances[(r.lz.recent_index - EntryValue(entry)) & 3];
      uint32_t length = slot(next_code(tables.repeat_length_table));
      if (distance >= 0x101) length++;
      if (distance >= 0x2000) length++;
      if (distance >= 0x40000) length++;
      CopyMatch<Careful>(r, length, distance);
      return true;
    }
    case SymbolKind::ShortMatch:
      CopyMatch<Careful>(r, 2, slot(entry));
      return true;
    case SymbolKind::LastMatch:
      CopyMatch<Careful>(r, r.lz.last_match_length, r.lz.last_match_distance);
      return true;
    case SymbolKind::Plain:
    case SymbolKind::NewTables:
      break;
  }
  return false;
}

// LZ symbols, at least one, until a check of the decoding loop is due or new tables come:
// a batch when the checks allow one, else one careful step.
void DecodeLzRun(ReaderState& reader) {
  Run r = StartRun(reader);
  const DecoderTables& tables = reader.tables;
  bool more = true;
  uint32_t steps = SafeSteps(r, MaxLzStepInput, MaxStepBytes);
  if (steps == 0) {
    more = LzStep<true>(r, tables);
  } else {
    do {
      more = LzStep<false>(r, tables);
    } while (more && --steps > 0);
  }
  EndRun(reader, r);
  if (!more) ReadCodeLengths(reader);
}

// Audio symbols, likewise: each a byte delta of the current channel, or 256 for new tables.
// The predictors of the Channels channels live in locals for the whole batch. Alone: one
// channel whose last delta is the cross-channel delta (see ChannelPredictor::Decode).
template <uint32_t Channels, bool Alone = false>
[[gnu::always_inline]] inline bool DecodeAudioBatch(ReaderState& reader, Run& r, uint32_t steps) {
  DecoderTables& tables = reader.tables;
  AudioState& audio = reader.audio;
  ChannelPredictor p[Channels];
  for (uint32_t c = 0; c < Channels; c++) p[c].Load(audio.channels[c]);
  int32_t cross_delta = audio.cross_delta;
  uint32_t channel = tables.current_channel;
  bool more = true;

  // One step on channel C; false when the batch ends or new tables come.
  auto step = [&]<uint32_t C>(std::integral_constant<uint32_t, C>) {
    uint32_t entry = DecodeEntry(tables.audio_tables[C], PeekCode(r));
    Consume(r, EntryCodeLength(entry));
    uint32_t symbol = EntryValue(entry);
    if (symbol == 256) {
      more = false;
      channel = C;
      return false;
    }
    PutByte<false>(r, p[C].template Decode<Alone>(symbol, cross_delta));
    if (--steps == 0) {
      channel = C + 1 == Channels ? 0 : C + 1;
      return false;
    }
    return true;
  };
  // Rounds over the channels in turn; the first round starts at the current channel.
  uint32_t first = channel;
  [&]<uint32_t... C>(std::integer_sequence<uint32_t, C...>) {
    for (;;) {
      bool go_on = ((C < first || step(std::integral_constant<uint32_t, C>{})) && ...);
      if (!go_on) return;
      first = 0;
    }
  }
  (std::make_integer_sequence<uint32_t, Channels>{});

  for (uint32_t c = 0; c < Channels; c++) p[c].Store(audio.channels[c]);
  audio.cross_delta = cross_delta;
  tables.current_channel = channel;
  return more;
}

// One careful audio step on the reader's state.
[[gnu::always_inline]] inline bool AudioStep(ReaderState& reader, Run& r) {
  DecoderTables& tables = reader.tables;
  uint32_t entry = DecodeEntry(tables.audio_tables[tables.current_channel], PeekCode(r));
  Consume(r, EntryCodeLength(entry));
  uint32_t symbol = EntryValue(entry);
  if (symbol == 256) return false;
  PutByte<true>(r, DecodeAudioSample(reader.audio, tables.current_channel, symbol));
  if (++tables.current_channel == tables.channel_count) tables.current_channel = 0;
  return true;
}

void DecodeAudioRun(ReaderState& reader) {
  Run r = StartRun(reader);
  bool more = true;
  uint32_t steps = SafeSteps(r, MaxAudioStepInput, 1);
  switch (steps == 0 ? 0 : reader.tables.channel_count) {
    case 1:
      // One channel: every byte's delta becomes the cross-channel delta too, so from the
      // first byte of one-channel data on the two stay equal.
      if (reader.audio.cross_delta == reader.audio.channels[0].last_delta) {
        more = DecodeAudioBatch<1, true>(reader, r, steps);
      } else {
        more = DecodeAudioBatch<1>(reader, r, steps);
      }
      break;
    case 2:
      more = DecodeAudioBatch<2>(reader, r, steps);
      break;
    case 3:
      more = DecodeAudioBatch<3>(reader, r, steps);
      break;
    case 4:
      more = DecodeAudioBatch<4>(reader, r, steps);
      break;
    default:
      more = AudioStep(reader, r);
      break;
  }
  EndRun(reader, r);
  if (!more) ReadCodeLengths(reader);
}

}  // namespace

void ResetDecoder(ReaderState& reader) {
  reader.input.pos = 0;
  reader.input.bit = 0;
  if (reader.extraction.entry.flags & EntrySolidFlag) return;
  std::memset(reader.extraction.window, 0, reader.lz.dirty_end);  // the whole window zero
  reader.audio = AudioState{};
  reader.lz = LzState{};
  reader.tables.current_channel = 0;
  std::memset(reader.tables.previous_lengths, 0, MaxTableLengths);
}

void Decompress(ReaderState& reader, uint8_t* window) {
  ExtractionState& x = reader.extraction;
  x.window = window;
  ResetDecoder(reader);
  RefillInput(reader, true);
  if (!(x.entry.flags & EntrySolidFlag)) ReadCodeLengths(reader);

  // Damaged data can keep yielding symbols that produce no byte; every symbol consumes at
  // least one bit, so stopping once the packed data is used up bounds the loop.
  for (x.bytes_left--; x.bytes_left >= 0 && !InputExhausted(reader.input);) {
    if (reader.input.pos > RefillPoint) RefillInput(reader, false);
    if (NearlyFull(reader.lz)) FlushWindow(reader);
    if (reader.tables.audio_mode) {
      DecodeAudioRun(reader);
    } else {
      DecodeLzRun(reader);
    }
  }
  ReadTrailingTables(reader);
  FlushWindow(reader);
}

namespace {

// Hands n decoded bytes to the wanted entry: appended to its output block, or, when the entry
// is only checked and has none, taken into the running CRC-32.
void DeliverBytes(ExtractionState& x, const uint8_t* bytes, uint32_t n) {
  if (x.output != nullptr) {
    std::memcpy(x.output + *x.size_output, bytes, n);
  } else {
    x.output_crc = Crc32Update(x.output_crc, bytes, n);
  }
  *x.size_output += n;
}

}  // namespace

void FlushWindow(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  LzState& lz = reader.lz;
  uint32_t from = lz.flushed_pos;
  uint32_t n = (lz.write_pos - from) & WindowMask;
  lz.flushed_pos = lz.write_pos;
  lz.dirty_end = from + n > WindowSize ? WindowSize : std::max(lz.dirty_end, from + n);
  if (!x.found) return;

  if (uint64_t{*x.size_output} + n > x.entry.unpacked_size) {
    READER_LOG("Fatal! Buffer overrun during decompression!");
    NoteFailure(x.result, ReadError::Overrun);
    x.bytes_left = -1;
    return;
  }
  if (from + n <= WindowSize) {
    DeliverBytes(x, x.window + from, n);
  } else {
    uint32_t first = WindowSize - from;
    DeliverBytes(x, x.window + from, first);
    DeliverBytes(x, x.window, n - first);
  }
  if (!FirstBytesAccepted(reader)) x.bytes_left = -1;  // refused: nothing more is decoded
}
