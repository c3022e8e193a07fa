#include "archive/audio_decode.h"

#include <cstdlib>

#include "archive/reader_state.h"

namespace {

// Adds the error each candidate move would have made with the current byte (e: the delta
// scaled by 8, as the prediction is).
void AccumulateErrors(AudioChannelState& s, int32_t e, int32_t cross_delta) {
  const int32_t history[5] = {s.delta1, s.delta2, s.delta3, s.delta4, cross_delta};
  s.error_sums[0] += static_cast<uint32_t>(std::abs(e));
  for (int k = 0; k < 5; k++) {
    s.error_sums[1 + 2 * k] += static_cast<uint32_t>(std::abs(e - history[k]));
    s.error_sums[2 + 2 * k] += static_cast<uint32_t>(std::abs(e + history[k]));
  }
}

// Every 32 bytes: the move with the smallest accumulated error wins (ties to the lowest
// index, so "no move" beats all others); the sums restart. Weights stay within -17..16.
void MoveWeight(AudioChannelState& s) {
  uint32_t best = 0;
  for (uint32_t i = 1; i < 11; i++) {
    if (s.error_sums[i] < s.error_sums[best]) best = i;
  }
  for (uint32_t& sum : s.error_sums) sum = 0;
  if (best == 0) return;
  int32_t* weights[5] = {&s.weight1, &s.weight2, &s.weight3, &s.weight4, &s.weight5};
  int32_t& weight = *weights[(best - 1) / 2];
  if (best % 2 == 1) {
    if (weight >= -16) weight--;
  } else {
    if (weight < 16) weight++;
  }
}

}  // namespace

uint8_t DecodeAudioSample(uint32_t delta) {
  AudioState& audio = Reader.audio;
  AudioChannelState& s = audio.channels[Reader.tables.current_channel];
  s.byte_count++;
  s.delta4 = s.delta3;
  s.delta3 = s.delta2;
  s.delta2 = s.last_delta - s.delta1;
  s.delta1 = s.last_delta;

  int32_t prediction =
      (8 * s.last_byte + s.weight1 * s.delta1 + s.weight2 * s.delta2 + s.weight3 * s.delta3 +
       s.weight4 * s.delta4 + s.weight5 * audio.cross_delta) >>
      3;
  uint8_t b = static_cast<uint8_t>((prediction & 0xFF) - delta);

  AccumulateErrors(s, static_cast<int8_t>(delta) * 8, audio.cross_delta);
  s.last_delta = audio.cross_delta = static_cast<int8_t>(b - s.last_byte);
  s.last_byte = b;
  if (s.byte_count % 32 == 0) MoveWeight(s);
  return b;
}
