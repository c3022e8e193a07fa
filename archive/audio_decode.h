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

}  // namespace audio_detail

// One channel's predictor in the form a decoding loop keeps in registers: the fields of
// AudioChannelState as plain locals, the error sums of the four byte deltas as two vectors.
struct ChannelPredictor {
  using Lanes = audio_detail::Lanes;
  using SumLanes = audio_detail::SumLanes;

  int32_t w0, w1, w2, w3, w4;  // weights of d0..d3 and of the cross-channel delta
  int32_t d0, d1, d2, d3;      // the channel's last byte delta, its change, two older changes
  int32_t last_delta;
  uint32_t byte_count;
  uint32_t last_byte;
  // Errors of the candidate moves since the last move: no move; each weight one lower
  // (lower: d0..d3, cross_lower), each one higher (higher, cross_higher).
  uint32_t no_move;
  SumLanes lower, higher;
  uint32_t cross_lower, cross_higher;

  void Load(const AudioChannelState& s) {
    w0 = s.weights[0], w1 = s.weights[1], w2 = s.weights[2], w3 = s.weights[3];
    w4 = s.weights[4];
    d0 = s.deltas[0], d1 = s.deltas[1], d2 = s.deltas[2], d3 = s.deltas[3];
    last_delta = s.last_delta;
    byte_count = s.byte_count;
    last_byte = s.last_byte;
    no_move = s.error_sums[0];
    std::memcpy(&lower, s.error_sums + 1, sizeof lower);
    cross_lower = s.error_sums[5];
    std::memcpy(&higher, s.error_sums + 6, sizeof higher);
    cross_higher = s.error_sums[10];
  }

  void Store(AudioChannelState& s) const {
    s.weights[0] = w0, s.weights[1] = w1, s.weights[2] = w2, s.weights[3] = w3;
    s.weights[4] = w4;
    s.deltas[0] = d0, s.deltas[1] = d1, s.deltas[2] = d2, s.deltas[3] = d3;
    s.last_delta = last_delta;
    s.byte_count = byte_count;
    s.last_byte = static_cast<uint8_t>(last_byte);
    s.error_sums[0] = no_move;
    std::memcpy(s.error_sums + 1, &lower, sizeof lower);
    s.error_sums[5] = cross_lower;
    std::memcpy(s.error_sums + 6, &higher, sizeof higher);
    s.error_sums[10] = cross_higher;
  }

  // Turns the delta decoded for this channel into the output byte and updates the predictor
  // and the cross-channel delta (the delta of the last byte of any channel).
  uint8_t Decode(uint32_t delta, int32_t& cross_delta) {
    byte_count++;
    d3 = d2;
    d2 = d1;
    d1 = last_delta - d0;
    d0 = last_delta;

    int32_t prediction = (8 * static_cast<int32_t>(last_byte) + w0 * d0 + w1 * d1 + w2 * d2 +
                          w3 * d3 + w4 * cross_delta) >>
                         3;
    uint8_t b = static_cast<uint8_t>((prediction & 0xFF) - delta);

    // The error each candidate move would have made with this byte (e: the delta scaled by
    // 8, as the prediction is): |e| for no move, |e - d| for a weight one lower, |e + d| for
    // one higher. The four byte deltas go four at a time.
    int32_t e = static_cast<int8_t>(delta) * 8;
    const Lanes es = {e, e, e, e};
    const Lanes ds = {d0, d1, d2, d3};
    lower += audio_detail::AbsoluteValues(es - ds);
    higher += audio_detail::AbsoluteValues(es + ds);
    no_move += static_cast<uint32_t>(std::abs(e));
    cross_lower += static_cast<uint32_t>(std::abs(e - cross_delta));
    cross_higher += static_cast<uint32_t>(std::abs(e + cross_delta));

    last_delta = cross_delta = static_cast<int8_t>(b - last_byte);
    last_byte = b;
    if (byte_count % 32 == 0) [[unlikely]]
      MoveWeight();
    return b;
  }

  // Every 32 bytes: the move with the smallest accumulated error wins, the sums restart. Ties
  // go to the first in the order no move, weight 1 lower, weight 1 higher, weight 2 lower, ...
  // so "no move" beats all others. Weights stay within -17..16.
  [[gnu::noinline]] void MoveWeight() {
    uint32_t lows[5] = {lower[0], lower[1], lower[2], lower[3], cross_lower};
    uint32_t highs[5] = {higher[0], higher[1], higher[2], higher[3], cross_higher};
    uint32_t best_sum = no_move;
    int best_weight = -1;
    int best_step = 0;
    for (int k = 0; k < 5; k++) {
      if (lows[k] < best_sum) {
        best_sum = lows[k];
        best_weight = k;
        best_step = -1;
      }
      if (highs[k] < best_sum) {
        best_sum = highs[k];
        best_weight = k;
        best_step = 1;
      }
    }
    no_move = cross_lower = cross_higher = 0;
    lower = SumLanes{};
    higher = SumLanes{};
    if (best_weight < 0) return;
    int32_t* weights[5] = {&w0, &w1, &w2, &w3, &w4};
    int32_t& weight = *weights[best_weight];
    if (best_step < 0) {
      if (weight >= -16) weight--;
    } else {
      if (weight < 16) weight++;
    }
  }
};

// Turns the delta decoded for a channel into the output byte and updates that channel's
// predictor and the cross-channel delta. The caller moves on to the next channel.
inline uint8_t DecodeAudioSample(AudioState& audio, uint32_t channel, uint32_t delta) {
  ChannelPredictor p;
  p.Load(audio.channels[channel]);
  uint8_t b = p.Decode(delta, audio.cross_delta);
  p.Store(audio.channels[channel]);
  return b;
}

// The same on the reader's state, for its current channel.
inline uint8_t DecodeAudioSample(uint32_t delta) {
  return DecodeAudioSample(Reader.audio, Reader.tables.current_channel, delta);
}
