#include "archive/writer/stream_encoder.h"

#include <algorithm>

#include "archive/large_pages.h"
#include "archive/writer/huffman.h"
#include "archive/writer/mode_planner.h"

namespace rar_writer {

namespace {

// New tables are considered at the boundaries of pieces of this many symbols.
size_t SplitPiece(int level) {
  return level >= 3 ? 4096 : 16384;
}

// The bytes of each piece of the mode planner that the audio mode is judged on. The fast level
// judges it on a quarter: it halved the fast level's planning on the demo pack, whose archive
// grew by 1.4 % (machine code 0.5 %). The others judge the whole piece: on a half, normal's
// archive of the demo pack grew by 0.6 % for 0.87 x the instructions.
uint32_t PlanSample(int level) {
  return level == 1 ? PlanPiece / 4 : PlanPiece;
}

// Audio blocks get fresh tables at least this often.
constexpr uint32_t AudioBlock = 1u << 18;

LzHistogram Sum(const LzHistogram& a, const LzHistogram& b) {
  LzHistogram s(a);
  for (size_t i = 0; i < s.size(); ++i) s[i] += b[i];
  return s;
}

}  // namespace

StreamEncoder::StreamEncoder(const EncoderOptions& options)
    : options_(options),
      level_(LevelSettings(options.level)),
      finder_(std::make_unique<MatchFinder>(window_, level_.finder)),
      costs_(CostModel::Initial()) {}

void StreamEncoder::EncodePiece(const uint8_t* data, uint32_t size, BitWriter& out) {
  // The working space of the largest piece so far, on large pages where the system grants them.
  if (tokens_.capacity() < size) {
    tokens_.reserve(size);
    PreferLargePages(tokens_.data(), size * sizeof(Token));
    symbols_.reserve(size);
    PreferLargePages(symbols_.data(), size * sizeof(CodedSymbol));
  }
  finder_->Rebase(window_.Append(data, size));
  const uint32_t base = window_.PieceBegin();
  std::vector<ModeRegion> regions;
  if (options_.audio_auto) {
    regions = PlanModes(data, size, audio_, current_channel_, audio_mode_ ? channels_ : 0,
                        PlanSample(options_.level));
  } else {
    regions = {{0, size, 0}};
  }
  for (const ModeRegion& region : regions) {
    if (region.channels == 0) {
      EncodeLzRegion(out, base + region.begin, base + region.end);
    } else {
      EncodeAudioRegion(out, base + region.begin, base + region.end, region.channels);
    }
  }
}

void StreamEncoder::FinishEntry(BitWriter& out) {
  EmitTrailingGuard(out);
  out.Flush();
  out.Put(0, 16);
}

StreamEncoder::LzTables StreamEncoder::MakeLzTables(const LzHistogram& histogram) const {
  LzTables tables;
  const int sizes[3] = {MainSymbols, DistanceSymbols, RepeatSymbols};
  int offset = 0;
  for (int size : sizes) {
    std::vector<uint32_t> part(histogram.begin() + offset, histogram.begin() + offset + size);
    // The table-change symbol must stay codable: the next block or entry may need it.
    if (offset == 0) part[SymNewTables] = std::max<uint32_t>(part[SymNewTables], 1);
    std::vector<uint8_t> lengths = BuildCodeLengths(part, MaxCodeLength);
    std::vector<uint16_t> codes = CanonicalCodes(lengths);
    tables.lengths.insert(tables.lengths.end(), lengths.begin(), lengths.end());
    tables.codes.insert(tables.codes.end(), codes.begin(), codes.end());
    offset += size;
  }
  return tables;
}

uint64_t StreamEncoder::LzBlockBits(const LzHistogram& histogram) const {
  LzTables tables = MakeLzTables(histogram);
  TableHeader header{false, 1, tables.lengths};
  return TableHeaderBits(header, LengthHistory{}) + CodedBits(histogram, tables.lengths);
}

void StreamEncoder::EncodeLzRegion(BitWriter& out, uint32_t begin, uint32_t end) {
  const uint8_t* stream = window_.Data();
  ParseRange(*finder_, stream, begin, end, ring_, costs_, level_, tokens_);
  CodeTokens(tokens_, stream, begin, ring_, symbols_);
  const std::vector<CodedSymbol>& symbols = symbols_;

  // Greedy block split: a piece starts new tables when coding it apart, header included,
  // is cheaper than adding it to the block before.
  const size_t piece = SplitPiece(options_.level);
  std::vector<std::pair<size_t, size_t>> blocks;
  std::vector<LzHistogram> block_histograms;
  LzHistogram current(LzTableSize, 0);
  size_t block_begin = 0;
  for (size_t p = 0; p < symbols.size(); p += piece) {
    LzHistogram next(LzTableSize, 0);
    for (size_t i = p; i < std::min(symbols.size(), p + piece); ++i) {
      AddToHistogram(symbols[i], next);
    }
    if (p == 0) {
      current = next;
      continue;
    }
    LzHistogram merged = Sum(current, next);
    if (LzBlockBits(current) + LzBlockBits(next) < LzBlockBits(merged)) {
      blocks.push_back({block_begin, p});
      block_histograms.push_back(current);
      block_begin = p;
      current = next;
    } else {
      current = merged;
    }
  }
  blocks.push_back({block_begin, symbols.size()});
  block_histograms.push_back(current);

  for (size_t b = 0; b < blocks.size(); ++b) {
    const LzHistogram& histogram = block_histograms[b];
    LzTables tables = MakeLzTables(histogram);
    bool reuse = false;
    if (have_tables_ && !audio_mode_) {
      bool codable = true;
      for (int s = 0; s < LzTableSize && codable; ++s) {
        codable = histogram[s] == 0 || lz_tables_.lengths[s] != 0;
      }
      if (codable) {
        TableHeader header{false, 1, tables.lengths};
        uint64_t fresh = lz_tables_.lengths[SymNewTables] + TableHeaderBits(header, history_) +
                         CodedBits(histogram, tables.lengths);
        reuse = CodedBits(histogram, lz_tables_.lengths) <= fresh;
      }
    }
    if (!reuse) {
      ChangeTables(out, TableHeader{false, 1, tables.lengths});
      lz_tables_ = std::move(tables);
    }
    EmitLzBlock(out, blocks[b].first, blocks[b].second, lz_tables_);
    costs_ = CostModel::FromLengths(lz_tables_.lengths);
  }
}

void StreamEncoder::EmitLzBlock(BitWriter& out, size_t begin, size_t end, const LzTables& tables) {
  for (size_t i = begin; i < end; ++i) {
    const CodedSymbol& s = symbols_[i];
    out.Put(tables.codes[s.main], tables.lengths[s.main]);
    out.Put(s.extra1, Extra1Bits(s));
    const SecondTable second = SecondTableOf(s);
    if (second != SecondTable::None) {
      int index = (second == SecondTable::Distance ? MainSymbols : MainSymbols + DistanceSymbols) +
                  s.second;
      out.Put(tables.codes[index], tables.lengths[index]);
    }
    out.Put(s.extra2, Extra2Bits(s));
  }
}

void StreamEncoder::EncodeAudioRegion(BitWriter& out, uint32_t begin, uint32_t end, int channels) {
  for (uint32_t block = begin; block < end; block += AudioBlock) {
    const uint32_t block_end = std::min(end, block + AudioBlock);
    // A header keeps the current channel unless the new count leaves it out.
    const int first_channel = current_channel_ < channels ? current_channel_ : 0;
    std::vector<uint8_t> deltas(block_end - block);
    std::vector<uint32_t> frequencies[4];
    for (int c = 0; c < channels; ++c) frequencies[c].assign(AudioSymbols, 0);
    int c = first_channel;
    for (uint32_t i = 0; i < deltas.size(); ++i) {
      deltas[i] = audio_.Encode(c, window_.Data()[block + i]);
      ++frequencies[c][deltas[i]];
      if (++c == channels) c = 0;
    }
    TableHeader header{true, channels, {}};
    std::vector<uint8_t> lengths[4];
    for (int k = 0; k < channels; ++k) {
      frequencies[k][SymAudioNewTables] = 1;
      lengths[k] = BuildCodeLengths(frequencies[k], MaxCodeLength);
      header.lengths.insert(header.lengths.end(), lengths[k].begin(), lengths[k].end());
    }
    ChangeTables(out, header);
    c = first_channel;
    for (uint8_t delta : deltas) {
      out.Put(audio_codes_[c][delta], audio_lengths_[c][delta]);
      if (++c == channels) c = 0;
    }
    current_channel_ = c;
    finder_->InsertRange(block, block_end);
  }
}

void StreamEncoder::ChangeTables(BitWriter& out, const TableHeader& header) {
  if (have_tables_) {
    if (audio_mode_) {
      out.Put(audio_codes_[current_channel_][SymAudioNewTables],
              audio_lengths_[current_channel_][SymAudioNewTables]);
    } else {
      out.Put(lz_tables_.codes[SymNewTables], lz_tables_.lengths[SymNewTables]);
    }
  }
  WriteTableHeader(out, header, history_);
  have_tables_ = true;
  audio_mode_ = header.audio;
  if (header.audio) {
    channels_ = header.channels;
    if (current_channel_ >= channels_) current_channel_ = 0;
    for (int c = 0; c < channels_; ++c) {
      audio_lengths_[c].assign(header.lengths.begin() + c * AudioSymbols,
                               header.lengths.begin() + (c + 1) * AudioSymbols);
      audio_codes_[c] = CanonicalCodes(audio_lengths_[c]);
    }
  }
}

// One symbol that is neither a table change nor output that matters: the decoder drops it.
void StreamEncoder::EmitTrailingGuard(BitWriter& out) {
  const std::vector<uint8_t>& lengths =
      audio_mode_ ? audio_lengths_[current_channel_] : lz_tables_.lengths;
  const std::vector<uint16_t>& codes =
      audio_mode_ ? audio_codes_[current_channel_] : lz_tables_.codes;
  const int change = audio_mode_ ? SymAudioNewTables : SymNewTables;
  const int symbols = audio_mode_ ? AudioSymbols : MainSymbols;
  for (int s = 0; s < symbols; ++s) {
    if (s != change && lengths[s] != 0) {
      out.Put(codes[s], lengths[s]);
      return;
    }
  }
}

}  // namespace rar_writer
