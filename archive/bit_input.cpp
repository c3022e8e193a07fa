#include "archive/bit_input.h"

#include <cstring>

void RefillInput(ReaderState& reader, bool first) {
  PackedInput& in = reader.input;
  if (first) {
    in.top = static_cast<int32_t>(ReadPackedBytes(reader, in.bytes, InputSize));
    in.pos = 0;
    return;
  }
  // Called with pos at 8,160 or more: the 32 bytes from 8,160 on move to the front.
  int32_t kept = in.top - (InputSize - InputKeep);
  if (kept < 0) kept = 0;
  in.pos -= InputSize - InputKeep;
  std::memcpy(in.bytes, in.bytes + (InputSize - InputKeep), InputKeep);
  // Only a full buffer can be followed by more data: a short fill meant the entry's packed
  // data (or the file) had ended.
  if (kept == InputKeep) {
    kept +=
        static_cast<int32_t>(ReadPackedBytes(reader, in.bytes + InputKeep, InputSize - InputKeep));
  }
  in.top = kept;
}
