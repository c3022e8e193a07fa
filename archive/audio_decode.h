// The audio mode's adaptive predictor.
//
// Format notes: in the audio mode every symbol (0..255) is the difference between a
// predicted byte and the real one, and bytes are interleaved over 1 to 4 channels, served
// in turn. The prediction is a linear mix of the channel's last byte and recent byte
// deltas (its own and the last delta of any channel, CrossDelta), with five small weights.
// The predictor also tracks, for 11 candidate moves of one weight by one step, how large the
// errors would have been; every 32 bytes of a channel it makes the best move (or none).
//
// It runs once per output byte, so it is defined here, inline, for the decoding loop.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/reader_state.h"

namespace audio_detail {

// Four 32-bit lanes that the compiler adds in one instruction (GCC and Clang vectors).
using Lanes = int32_t __attribute__((vector_size(16)));
using SumLanes = uint32_t __attribute__((vector_size(16)));

inline SumLanes AbsoluteValues(Lanes x) {
  Lanes sign = x >> 31;
  return reinterpret_cast<SumLanes>((x ^ sign) - sign);
}

// Adds the error each candidate move would have made with the current byte (e: the delta
// scaled by 8, as the prediction is): |e| for no move, |e - delta| for a weight one lower,
// |e + delta| for one higher. The four byte deltas go four at a time.
inline void AccumulateErrors(AudioChannelState& s, int32_t e, int32_t cross_delta) {
  Lanes deltas;
  SumLanes lower, higher;
  std::memcpy(&deltas, s.deltas, sizeof deltas);
  std::memcpy(&lower, s.error_sums + 1, sizeof lower);
  std::memcpy(&higher, s.error_sums + 6, sizeof higher);
  const Lanes es = {e, e, e, e};
  lower += AbsoluteValues(es - deltas);
  higher += AbsoluteValues(es + deltas);
  std::memcpy(s.error_sums + 1, &lower, sizeof lower);
  std::memcpy(s.error_sums + 6, &higher, sizeof higher);
  s.error_sums[0] += static_cast<uint32_t>(std::abs(e));
  s.error_sums[5] += static_cast<uint32_t>(std::abs(e - cross_delta));
  s.error_sums[10] += static_cast<uint32_t>(std::abs(e + cross_delta));
}

// Every 32 bytes: the move with the smallest accumulated error wins, the sums restart. Ties
// go to the first in the order no move, weight 1 lower, weight 1 higher, weight 2 lower, ...
// so "no move" beats all others. Weights stay within -17..16.
inline void MoveWeight(AudioChannelState& s) {
  uint32_t best_sum = s.error_sums[0];
  int best_weight = -1;
  int best_step = 0;
  for (int k = 0; k < 5; k++) {
    if (s.error_sums[1 + k] < best_sum) {
      best_sum = s.error_sums[1 + k];
      best_weight = k;
      best_step = -1;
    }
    if (s.error_sums[6 + k] < best_sum) {
      best_sum = s.error_sums[6 + k];
      best_weight = k;
      best_step = 1;
    }
  }
  for (uint32_t& sum : s.error_sums) sum = 0;
  if (best_weight < 0) return;
  int32_t& weight = s.weights[best_weight];
  if (best_step < 0) {
    if (weight >= -16) weight--;
  } else {
    if (weight < 16) weight++;
  }
}

}  // namespace audio_detail

// Turns the delta decoded for a channel into the output byte and updates that channel's
// predictor and the cross-channel delta. The caller moves on to the next channel.
inline uint8_t DecodeAudioSample(AudioState& audio, uint32_t channel, uint32_t delta) {
  AudioChannelState& s = audio.channels[channel];
  int32_t* d = s.deltas;
  s.byte_count++;
  d[3] = d[2];
  d[2] = d[1];
  d[1] = s.last_delta - d[0];
  d[0] = s.last_delta;

  const int32_t* w = s.weights;
  int32_t prediction = (8 * s.last_byte + w[0] * d[0] + w[1] * d[1] + w[2] * d[2] + w[3] * d[3] +
                        w[4] * audio.cross_delta) >>
                       3;
  uint8_t b = static_cast<uint8_t>((prediction & 0xFF) - delta);

  audio_detail::AccumulateErrors(s, static_cast<int8_t>(delta) * 8, audio.cross_delta);
  s.last_delta = audio.cross_delta = static_cast<int8_t>(b - s.last_byte);
  s.last_byte = b;
  if (s.byte_count % 32 == 0) audio_detail::MoveWeight(s);
  return b;
}

// The same on the reader's state, for its current channel.
inline uint8_t DecodeAudioSample(uint32_t delta) {
  return DecodeAudioSample(Reader.audio, Reader.tables.current_channel, delta);
}
