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

// One channel's predictor in the form a decoding loop keeps in registers: the fields of
// AudioChannelState as plain locals, and the eleven error sums in two vectors of 16-bit
// lanes, which the compiler adds in one instruction each (GCC and Clang vectors). Every
// error fits 16 bits: e lies within -1024..1016, the deltas within -255..255, and a sum
// restarts every 32 bytes, so it stays below 32 x 1279 = 40,928. That is more than a signed
// 16-bit lane holds, so the errors are taken in signed lanes (each below 1,280) and summed
// in unsigned ones.
//
// The prediction of a byte depends on the byte before it through the cross-channel delta:
// that chain, not the number of instructions, sets the pace. So the channel's own part of
// the prediction is summed first, and the cross-channel product joins last.
struct ChannelPredictor {
  using Lanes = int16_t __attribute__((vector_size(16)));
  using Sums = uint16_t __attribute__((vector_size(16)));

  int32_t w0, w1, w2, w3, w4;  // weights of d0..d3 and of the cross-channel delta
  int32_t d0, d1, d2, d3;      // the channel's last byte delta, its change, two older changes
  int32_t last_delta;
  uint32_t byte_count;
  uint32_t last_byte;
  // Error sums of the candidate moves, as unsigned 16-bit lanes: lower 0..4 each weight one
  // lower, lower 5 no move; higher 0..4 each weight one higher. The other lanes collect
  // errors no one reads.
  Sums lower, higher;

  void Load(const AudioChannelState& s) {
    w0 = s.weights[0], w1 = s.weights[1], w2 = s.weights[2], w3 = s.weights[3];
    w4 = s.weights[4];
    d0 = s.deltas[0], d1 = s.deltas[1], d2 = s.deltas[2], d3 = s.deltas[3];
    last_delta = s.last_delta;
    byte_count = s.byte_count;
    last_byte = s.last_byte;
    const uint32_t* e = s.error_sums;
    auto lane = [](uint32_t sum) { return static_cast<uint16_t>(sum); };
    lower = Sums{lane(e[1]), lane(e[2]), lane(e[3]), lane(e[4]), lane(e[5]), lane(e[0]), 0, 0};
    higher = Sums{lane(e[6]), lane(e[7]), lane(e[8]), lane(e[9]), lane(e[10]), 0, 0, 0};
  }

  void Store(AudioChannelState& s) const {
    s.weights[0] = w0, s.weights[1] = w1, s.weights[2] = w2, s.weights[3] = w3;
    s.weights[4] = w4;
    s.deltas[0] = d0, s.deltas[1] = d1, s.deltas[2] = d2, s.deltas[3] = d3;
    s.last_delta = last_delta;
    s.byte_count = byte_count;
    s.last_byte = static_cast<uint8_t>(last_byte);
    s.error_sums[0] = static_cast<uint16_t>(lower[5]);
    for (int k = 0; k < 5; k++) {
      s.error_sums[1 + k] = static_cast<uint16_t>(lower[k]);
      s.error_sums[6 + k] = static_cast<uint16_t>(higher[k]);
    }
  }

  // Turns the delta decoded for this channel into the output byte and updates the predictor
  // and the cross-channel delta (the delta of the last byte of any channel).
  //
  // Alone: the only channel, with cross_delta equal to its last delta. Then the last delta
  // is d0, and d1 is d0 less the one before; their three products gather into one, the only
  // product that waits for the byte before: (w0 + w1 + w4) x d0 - w1 x the older delta.
  template <bool Alone = false>
  uint8_t Decode(uint32_t delta, int32_t& cross_delta) {
    byte_count++;
    int32_t older = d0;
    d3 = d2;
    d2 = d1;
    d1 = last_delta - d0;
    d0 = last_delta;

    int32_t prediction;
    if constexpr (Alone) {
      int32_t rest = w2 * d2 + w3 * d3 - w1 * older;
      prediction = (8 * static_cast<int32_t>(last_byte) + (w0 + w1 + w4) * d0 + rest) >> 3;
    } else {
      int32_t own = 8 * static_cast<int32_t>(last_byte) + w0 * d0 + w1 * d1 + w2 * d2 + w3 * d3;
      prediction = (own + w4 * cross_delta) >> 3;
    }
    uint8_t b = static_cast<uint8_t>((prediction & 0xFF) - delta);

    // The error each candidate move would have made with this byte (e: the delta scaled by
    // 8, as the prediction is): |e - x| for a weight one lower (x its delta; lane 5: x = 0,
    // no move), |e + x| for one higher.
    auto e = static_cast<int16_t>(static_cast<int8_t>(delta) * 8);
    const Lanes es = {e, e, e, e, e, e, e, e};
    const Lanes xs = {static_cast<int16_t>(d0),
                      static_cast<int16_t>(d1),
                      static_cast<int16_t>(d2),
                      static_cast<int16_t>(d3),
                      static_cast<int16_t>(cross_delta),
                      0,
                      0,
                      0};
    lower += reinterpret_cast<Sums>(Absolute(es - xs));
    higher += reinterpret_cast<Sums>(Absolute(es + xs));

    last_delta = cross_delta = static_cast<int8_t>(b - last_byte);
    last_byte = b;
    if (byte_count % 32 == 0) [[unlikely]]
      MoveWeight();
    return b;
  }

  static Lanes Absolute(Lanes x) {
    Lanes sign = x >> 15;
    return (x ^ sign) - sign;
  }

  // Every 32 bytes: the move with the smallest accumulated error wins, the sums restart. Ties
  // go to the first in the order no move, weight 1 lower, weight 1 higher, weight 2 lower, ...
  // so "no move" beats all others. Weights stay within -17..16.
  void MoveWeight() {
    uint32_t best_sum = static_cast<uint16_t>(lower[5]);
    int best_weight = -1;
    int best_step = 0;
    for (int k = 0; k < 5; k++) {
      if (static_cast<uint16_t>(lower[k]) < best_sum) {
        best_sum = static_cast<uint16_t>(lower[k]);
        best_weight = k;
        best_step = -1;
      }
      if (static_cast<uint16_t>(higher[k]) < best_sum) {
        best_sum = static_cast<uint16_t>(higher[k]);
        best_weight = k;
        best_step = 1;
      }
    }
    lower = Sums{};
    higher = Sums{};
    if (best_weight < 0) return;
    int32_t& weight = best_weight == 0   ? w0
                      : best_weight == 1 ? w1
                      : best_weight == 2 ? w2
                      : best_weight == 3 ? w3
                                         : w4;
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
