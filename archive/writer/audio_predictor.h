// The audio mode's adaptive predictor, kept per channel exactly as the decoder keeps it. The
// writer codes each byte as delta = (prediction - byte) mod 256, so both sides must run the
// same predictor over the same bytes.
//
// Format notes: the prediction is (8 x last byte + w1 x d1 + w2 x d2 + w3 x d3 + w4 x d4 +
// w5 x cross delta) >> 3, where d1 is the channel's last byte delta, d2 its change, d3 and
// d4 older changes, and the cross delta the last byte delta of any channel. Every 32 bytes
// of a channel the weight move (or none) with the smallest accumulated error is taken.
#pragma once

#include <cstdint>

namespace rar_writer {

struct AudioChannel {
  int32_t weight[5] = {};
  int32_t delta[4] = {};
  int32_t last_delta = 0;
  uint32_t error_sums[11] = {};
  uint32_t byte_count = 0;
  uint8_t last_byte = 0;
};

struct AudioState {
  AudioChannel channels[4];
  int32_t cross_delta = 0;

  // Codes one byte on a channel: returns the delta symbol 0..255 and advances the state.
  uint8_t Encode(int channel, uint8_t byte);
};

}  // namespace rar_writer
