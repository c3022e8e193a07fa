/*
 * Starts the rows empty and moves their stored positions down with the window.
 */
#include "archive/writer/hash_rows.h"

#include <cstring>

namespace rar_writer {

HashRows::HashRows()
    : positions_(MakeLargeBuffer<uint32_t>(Rows * RowSize)),
      tags_(MakeLargeBuffer<uint8_t>(Rows * RowSize)),
      heads_(new uint8_t[Rows]()) {
  std::memset(tags_.get(), 0, Rows * RowSize);
}

void HashRows::Rebase(uint32_t shift) {
  for (size_t i = 0; i < Rows * RowSize; ++i) {
    if (tags_[i] == 0) continue;
    uint32_t& pos = positions_[i];
    // None is tested first, as subtracting would make it another value. The tag stays set.
    pos = pos == None || pos < shift ? None : pos - shift;
  }
}

}  // namespace rar_writer
