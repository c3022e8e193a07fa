// Bits go into the packed stream most significant first: the decoder peeks 16 bits at a time
// from the top of a 24-bit window over the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rar_writer {

class BitWriter {
 public:
  // Appends the low `count` bits of value (count 0..24), highest first. Bits gather in a
  // 64-bit accumulator and leave it four bytes at a time.
  void Put(uint32_t value, int count) {
    accumulator_ = (accumulator_ << count) | (value & ((uint64_t{1} << count) - 1));
    pending_ += count;
    if (pending_ >= 32) {
      pending_ -= 32;
      const auto word = static_cast<uint32_t>(accumulator_ >> pending_);
      const size_t n = bytes_.size();
      bytes_.resize(n + 4);
      bytes_[n] = static_cast<uint8_t>(word >> 24);
      bytes_[n + 1] = static_cast<uint8_t>(word >> 16);
      bytes_[n + 2] = static_cast<uint8_t>(word >> 8);
      bytes_[n + 3] = static_cast<uint8_t>(word);
    }
  }

  // Pads the last byte with zero bits.
  void Flush() {
    if (pending_ % 8 != 0) Put(0, 8 - pending_ % 8);
  }

  // The whole bytes written and not yet cleared; an unfinished byte waits in the writer.
  const std::vector<uint8_t>& Bytes() {
    while (pending_ >= 8) {
      pending_ -= 8;
      bytes_.push_back(static_cast<uint8_t>(accumulator_ >> pending_));
    }
    return bytes_;
  }
  void ClearBytes() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t accumulator_ = 0;
  int pending_ = 0;  // bits in the accumulator not yet in bytes_, 0..31
};

}  // namespace rar_writer
