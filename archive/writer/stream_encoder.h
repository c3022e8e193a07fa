// The packed-data writer for one stream: a single entry, or all entries of a solid archive.
// It keeps a mirror of everything the decoder keeps between symbols and between entries:
// the window, the recent-distance ring, the tables in force and the lengths they were sent
// with, the mode, and the audio predictor.
//
// Entries arrive in pieces of at most MaxPiece bytes, each planned, parsed and coded on its
// own, so memory follows the piece size and not the entry size. An entry that comes as one
// piece is packed exactly as a whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/writer/audio_predictor.h"
#include "archive/writer/bit_writer.h"
#include "archive/writer/lz_parser.h"
#include "archive/writer/lz_symbols.h"
#include "archive/writer/match_finder.h"
#include "archive/writer/stream_window.h"
#include "archive/writer/table_writer.h"

namespace rar_writer {

struct EncoderOptions {
  int level = 2;           // 1 fast, 2 normal, 3 best
  bool audio_auto = true;  // let the audio mode take pieces where it is cheaper
};

class StreamEncoder {
 public:
  explicit StreamEncoder(const EncoderOptions& options);

  // Packs the next piece of the current entry (1..MaxPiece bytes) into out. The first entry
  // starts with a table header; later ones continue from the decoder state the entry before
  // left, and send new tables with their first symbol when that is cheaper.
  void EncodePiece(const uint8_t* data, uint32_t size, BitWriter& out);

  // Ends the packed data of an entry (of at least one byte) with one extra symbol that
  // changes no table, then zero bits to the byte boundary and two zero bytes. A decoder may
  // look up to 16 bits past its last symbol, and may decode one symbol after the last byte
  // it needs; padding (of enciphered entries) must not read as a table change there.
  void FinishEntry(BitWriter& out);

 private:
  struct LzTables {
    std::vector<uint8_t> lengths;  // 374
    std::vector<uint16_t> codes;
  };

  void EncodeLzRegion(BitWriter& out, uint32_t begin, uint32_t end);
  void EncodeAudioRegion(BitWriter& out, uint32_t begin, uint32_t end, int channels);
  void EmitLzBlock(BitWriter& out, size_t begin, size_t end, const LzTables& tables);
  // Sends a table header, preceded by the table-change symbol when tables are in force.
  void ChangeTables(BitWriter& out, const TableHeader& header);
  void EmitTrailingGuard(BitWriter& out);
  LzTables MakeLzTables(const LzHistogram& histogram) const;
  uint64_t LzBlockBits(const LzHistogram& histogram) const;

  EncoderOptions options_;
  ParseLevel level_;
  StreamWindow window_;
  std::unique_ptr<MatchFinder> finder_;
  CostModel costs_;
  // Working space of one LZ region, kept between pieces.
  std::vector<Token> tokens_;
  std::vector<CodedSymbol> symbols_;

  // Decoder mirror.
  RingState ring_;
  LengthHistory history_;
  bool have_tables_ = false;
  bool audio_mode_ = false;
  int channels_ = 1;
  int current_channel_ = 0;
  LzTables lz_tables_;
  std::vector<uint8_t> audio_lengths_[4];
  std::vector<uint16_t> audio_codes_[4];
  AudioState audio_;
};

}  // namespace rar_writer
