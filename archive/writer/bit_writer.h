// Bits go into the packed stream most significant first: the decoder peeks 16 bits at a time
// from the top of a 24-bit window over the bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace rar_writer {

class BitWriter {
 public:
  // Appends the low `count` bits of value (count 0..24), highest first.
  void Put(uint32_t value, int count) {
    if (count == 0) return;
    accumulator_ = (accumulator_ << count) | (value & ((1u << count) - 1));
    pending_ += count;
    while (pending_ >= 8) {
      pending_ -= 8;
      bytes_.push_back(static_cast<uint8_t>(accumulator_ >> pending_));
    }
    accumulator_ &= (1u << pending_) - 1;
  }

  // Pads the last byte with zero bits.
  void Flush() {
    if (pending_ > 0) Put(0, 8 - pending_);
  }

  // The whole bytes written and not yet cleared; an unfinished byte waits in the writer.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void ClearBytes() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t accumulator_ = 0;
  int pending_ = 0;
};

}  // namespace rar_writer
