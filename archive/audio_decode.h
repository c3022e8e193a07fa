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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The same predictor with its numbers packed in 16-bit lanes of SSE2 registers, for the
// decoding loop: the four byte deltas, the five weights and the eleven error sums of a
// channel take four registers. Every number fits: deltas lie within -255..255, weights
// within -17..16, an error within -1279..1279, and an error sum restarts every 32 bytes, so
// it stays below 32 x 1279 = 40,928. The prediction's five products come from one
// multiply-add of 16-bit pairs. ChannelPredictor above is the plain form; both give the same
// bytes (the tests decode with both).
struct PackedPredictor {
  __m128i history;  // d0, d1, d2, d3 (lanes 0..3; the rest 0)
  __m128i weights;  // w0..w4 (lanes 0..4; the rest 0)
  // Error sums: lower lanes 0..4 each weight one lower, lane 5 no move; higher lanes 0..4
  // each weight one higher. The other lanes collect errors no one reads.
  __m128i lower, higher;
  int32_t last_delta;
  uint32_t last_byte;
  uint32_t byte_count;

  void Load(const AudioChannelState& s) {
    auto lanes = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
      return _mm_setr_epi16(static_cast<int16_t>(a), static_cast<int16_t>(b),
                            static_cast<int16_t>(c), static_cast<int16_t>(d),
                            static_cast<int16_t>(e), static_cast<int16_t>(f), 0, 0);
    };
    const uint32_t* sums = s.error_sums;
    history = lanes(s.deltas[0], s.deltas[1], s.deltas[2], s.deltas[3], 0, 0);
    weights = lanes(s.weights[0], s.weights[1], s.weights[2], s.weights[3], s.weights[4], 0);
    lower = lanes(sums[1], sums[2], sums[3], sums[4], sums[5], sums[0]);
    higher = lanes(sums[6], sums[7], sums[8], sums[9], sums[10], 0);
    last_delta = s.last_delta;
    last_byte = s.last_byte;
    byte_count = s.byte_count;
  }

  void Store(AudioChannelState& s) const {
    alignas(16) int16_t h[8], w[8];
    alignas(16) uint16_t lo[8], hi[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(h), history);
    _mm_store_si128(reinterpret_cast<__m128i*>(w), weights);
    _mm_store_si128(reinterpret_cast<__m128i*>(lo), lower);
    _mm_store_si128(reinterpret_cast<__m128i*>(hi), higher);
    for (int k = 0; k < 4; k++) s.deltas[k] = h[k];
    for (int k = 0; k < 5; k++) s.weights[k] = w[k];
    s.error_sums[0] = lo[5];
    for (int k = 0; k < 5; k++) {
      s.error_sums[1 + k] = lo[k];
      s.error_sums[6 + k] = hi[k];
    }
    s.last_delta = last_delta;
    s.last_byte = static_cast<uint8_t>(last_byte);
    s.byte_count = byte_count;
  }

  uint8_t Decode(uint32_t delta, int32_t& cross_delta) {
    byte_count++;
    // The history moves on: d0 = the last delta, d1 = its change (last delta - old d0), d2
    // and d3 the older changes. Shifted up one lane, old d0 negated and the rest cleared by
    // one multiply, plus the last delta in lanes 0 and 1.
    const __m128i shift_signs = _mm_setr_epi16(0, -1, 1, 1, 0, 0, 0, 0);
    uint32_t last = static_cast<uint16_t>(last_delta);
    history = _mm_add_epi16(_mm_mullo_epi16(_mm_slli_si128(history, 2), shift_signs),
                            _mm_cvtsi32_si128(static_cast<int>(last | last << 16)));
    __m128i x = _mm_insert_epi16(history, cross_delta, 4);

    // w0 d0 + w1 d1 | w2 d2 + w3 d3 | w4 cross | 0, summed across.
    __m128i products = _mm_madd_epi16(weights, x);
    products = _mm_add_epi32(products, _mm_srli_si128(products, 8));
    products = _mm_add_epi32(products, _mm_srli_si128(products, 4));
    int32_t prediction = (8 * static_cast<int32_t>(last_byte) + _mm_cvtsi128_si32(products)) >> 3;
    uint8_t b = static_cast<uint8_t>((prediction & 0xFF) - delta);

    // Errors of the candidate moves: |e - x| (one lower; lane 5: |e|, no move), |e + x|.
    __m128i e = _mm_set1_epi16(static_cast<int16_t>(static_cast<int8_t>(delta) * 8));
    __m128i minus = _mm_sub_epi16(e, x);
    __m128i plus = _mm_add_epi16(e, x);
    const __m128i zero = _mm_setzero_si128();
    lower = _mm_add_epi16(lower, _mm_max_epi16(minus, _mm_sub_epi16(zero, minus)));
    higher = _mm_add_epi16(higher, _mm_max_epi16(plus, _mm_sub_epi16(zero, plus)));

    last_delta = cross_delta = static_cast<int8_t>(b - last_byte);
    last_byte = b;
    if (byte_count % 32 == 0) [[unlikely]]
      MoveWeight();
    return b;
  }

  // As ChannelPredictor::MoveWeight, on the lanes.
  [[gnu::noinline]] void MoveWeight() {
    AudioChannelState s;
    Store(s);
    ChannelPredictor p;
    p.Load(s);
    p.MoveWeight();
    p.Store(s);
    Load(s);
  }
};
#endif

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
