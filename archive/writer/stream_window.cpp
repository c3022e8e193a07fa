#include "archive/writer/stream_window.h"

#include <cstring>

namespace rar_writer {

uint32_t StreamWindow::Append(const uint8_t* data, uint32_t size) {
  // Left uninitialised: only the pages the stream reaches become resident.
  if (!buffer_) buffer_ = MakeLargeBuffer<uint8_t>(2 * WindowSize + MaxPiece);
  const uint32_t keep_from = end_ - begin_ > WindowSize ? end_ - WindowSize : begin_;
  // After the move the kept bytes start below WindowSize, so the piece ends below
  // 2 x WindowSize + MaxPiece.
  const uint32_t shift = keep_from & ~(WindowSize - 1);
  if (shift != 0) {
    std::memmove(buffer_.get() + keep_from - shift, buffer_.get() + keep_from, end_ - keep_from);
  }
  begin_ = keep_from - shift;
  piece_begin_ = end_ - shift;
  end_ = piece_begin_ + size;
  std::memcpy(buffer_.get() + piece_begin_, data, size);
  return shift;
}

}  // namespace rar_writer
