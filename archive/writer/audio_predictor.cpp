#include "archive/writer/audio_predictor.h"

namespace rar_writer {

void AudioChannel::MoveWeight() {
  uint32_t best_sum = static_cast<uint16_t>(lower[5]);
  int best_weight = -1;
  int best_step = 0;
  for (int k = 0; k < 5; ++k) {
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
  lower = Lanes{};
  higher = Lanes{};
  if (best_weight < 0) return;
  int32_t& w = weight[best_weight];
  if (best_step < 0) {
    if (w >= -16) --w;
  } else {
    if (w < 16) ++w;
  }
}

}  // namespace rar_writer
