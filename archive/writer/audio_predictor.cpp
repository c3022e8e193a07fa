#include "archive/writer/audio_predictor.h"

#include <cstdlib>

namespace rar_writer {

namespace {

uint32_t Magnitude(int32_t v) {
  return static_cast<uint32_t>(std::abs(v));
}

// The step shared by both directions once the delta and the byte are known.
void Update(AudioChannel& s, int32_t& cross_delta, uint8_t delta, uint8_t byte) {
  const int32_t e = static_cast<int8_t>(delta) * 8;
  const int32_t terms[5] = {s.delta[0], s.delta[1], s.delta[2], s.delta[3], cross_delta};
  s.error_sums[0] += Magnitude(e);
  for (int k = 0; k < 5; ++k) {
    s.error_sums[1 + 2 * k] += Magnitude(e - terms[k]);
    s.error_sums[2 + 2 * k] += Magnitude(e + terms[k]);
  }
  s.last_delta = cross_delta = static_cast<int8_t>(static_cast<uint8_t>(byte - s.last_byte));
  s.last_byte = byte;
  if (s.byte_count % 32 != 0) return;
  int best = 0;
  for (int k = 1; k < 11; ++k) {
    if (s.error_sums[k] < s.error_sums[best]) best = k;
  }
  for (uint32_t& sum : s.error_sums) sum = 0;
  if (best == 0) return;
  int32_t& w = s.weight[(best - 1) / 2];
  if (best % 2 == 1) {
    if (w >= -16) --w;
  } else {
    if (w < 16) ++w;
  }
}

}  // namespace

uint8_t AudioState::Encode(int channel, uint8_t byte) {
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
  Update(s, cross_delta, delta, byte);
  return delta;
}

}  // namespace rar_writer
