// The audio mode's adaptive predictor, kept per channel exactly as the decoder keeps it. The
// writer codes each byte as delta = (prediction - byte) mod 256, so both sides must run the
// same predictor over the same bytes.
//
// Format notes: the prediction is (8 x last byte + w1 x d1 + w2 x d2 + w3 x d3 + w4 x d4 +
// w5 x cross delta) >> 3, where d1 is the channel's last byte delta, d2 its change, d3 and
// d4 older changes, and the cross delta the last byte delta of any channel. Every 32 bytes
// of a channel the weight move (or none) with the smallest accumulated error is taken.
//
// It runs once per byte of every audio trial and of every byte coded in the audio mode, so it
// is defined here, inline, and keeps its eleven error sums in three vectors of four 32-bit
// lanes that the compiler adds in one instruction each. A sum restarts every 32 bytes and
// grows by at most 1024 + 255 a byte, so 32-bit lanes never come near their limit.
#pragma once

#include <cstdint>

namespace rar_writer {

struct AudioChannel {
  using Lanes = int32_t __attribute__((vector_size(16)));

  int32_t weight[5] = {};
  int32_t delta[4] = {};
  int32_t last_delta = 0;
  // Error sums of the candidate moves: lower and higher lanes 0..3, weights 1..4 one lower
  // or one higher; other lane 0 weight 5 one lower, lane 1 weight 5 one higher, lane 2 no
  // move (lane 3 collects nothing).
  Lanes lower = {};
  Lanes higher = {};
  Lanes other = {};
  uint32_t byte_count = 0;
  uint8_t last_byte = 0;

  // Every 32 bytes: the move with the smallest accumulated error wins and the sums restart.
  // Ties go to the first in the order no move, weight 1 lower, weight 1 higher, weight 2
  // lower, ...; weights stay within -17..16.
  void MoveWeight();
};

struct AudioState {
  AudioChannel channels[4];
  int32_t cross_delta = 0;

  // Codes one byte on a channel: returns the delta symbol 0..255 and advances the state.
  uint8_t Encode(int channel, uint8_t byte) {
    using Lanes = AudioChannel::Lanes;
    AudioChannel& s = channels[channel];
    s.byte_count += 1;
    s.delta[3] = s.delta[2];
    s.delta[2] = s.delta[1];
    s.delta[1] = s.last_delta - s.delta[0];
    s.delta[0] = s.last_delta;
    const int32_t sum = 8 * s.last_byte + s.weight[0] * s.delta[0] + s.weight[1] * s.delta[1] +
                        s.weight[2] * s.delta[2] + s.weight[3] * s.delta[3] +
                        s.weight[4] * cross_delta;
    const uint8_t prediction = static_cast<uint8_t>((sum >> 3) & 0xFF);
    const uint8_t delta = static_cast<uint8_t>(prediction - byte);
    // The error each candidate move would have made with this byte (e: the delta scaled by
    // 8, as the prediction is): |e - x| for a weight one lower (x its term), |e + x| for one
    // higher, |e| for no move.
    const int32_t e = static_cast<int8_t>(delta) * 8;
    const Lanes es = {e, e, e, e};
    const Lanes xs = {s.delta[0], s.delta[1], s.delta[2], s.delta[3]};
    s.lower += Absolute(es - xs);
    s.higher += Absolute(es + xs);
    s.other += Absolute(Lanes{e - cross_delta, e + cross_delta, e, 0});
    s.last_delta = cross_delta = static_cast<int8_t>(static_cast<uint8_t>(byte - s.last_byte));
    s.last_byte = byte;
    if (s.byte_count % 32 == 0) [[unlikely]]
      s.MoveWeight();
    return delta;
  }

 private:
  static AudioChannel::Lanes Absolute(AudioChannel::Lanes x) {
    const AudioChannel::Lanes sign = x >> 31;
    return (x ^ sign) - sign;
  }
};

}  // namespace rar_writer
