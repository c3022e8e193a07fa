// The bytes of the stream the writer can still refer to: up to WindowSize bytes before the
// piece being packed (the decoder's window reaches no further back), then that piece.
//
// The byte at stream position p is Data()[p]. Positions count from a base that moves on in
// steps of WindowSize as the window slides, so they stay below 2 x WindowSize + MaxPiece
// however long the stream gets. Distances between positions, and hash-chain slots taken
// modulo WindowSize, are the same before and after a move.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/writer/format_tables.h"
#include "archive/writer/large_buffer.h"

namespace rar_writer {

// The writer packs its input in pieces of at most this many bytes: the memory it needs
// follows the piece, not the input. An entry no longer than this is packed in one piece.
inline constexpr uint32_t MaxPiece = 4u << 20;

class StreamWindow {
 public:
  // Appends the next piece (1..MaxPiece bytes), dropping what lies more than WindowSize
  // bytes before it. Returns how far positions moved down: 0 or a multiple of WindowSize.
  uint32_t Append(const uint8_t* data, uint32_t size);

  const uint8_t* Data() const { return buffer_.get(); }
  uint32_t Begin() const { return begin_; }
  uint32_t PieceBegin() const { return piece_begin_; }
  uint32_t End() const { return end_; }

 private:
  LargeBuffer<uint8_t> buffer_;  // 2 x WindowSize + MaxPiece, pages touched as used
  uint32_t begin_ = 0;           // first position kept
  uint32_t piece_begin_ = 0;
  uint32_t end_ = 0;
};

}  // namespace rar_writer
