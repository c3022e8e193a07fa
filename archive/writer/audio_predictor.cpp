/*
 * Chooses, from the error sums that Encode gathers, the single weight step that would have
 * predicted best, and restarts the sums even when no step wins.
 */
#include "archive/writer/audio_predictor.h"

namespace rar_writer {

void AudioChannel::MoveWeight() {
  int32_t best_sum = other[2];
  int best_weight = -1;
  int best_step = 0;
  auto consider = [&](int32_t sum, int w, int step) {
    if (sum < best_sum) {
      best_sum = sum;
      best_weight = w;
      best_step = step;
    }
  };
  for (int k = 0; k < 4; ++k) {
    consider(lower[k], k, -1);
    consider(higher[k], k, 1);
  }
  consider(other[0], 4, -1);
  consider(other[1], 4, 1);
  lower = Lanes{};
  higher = Lanes{};
  other = Lanes{};
  if (best_weight < 0) return;
  int32_t& w = weight[best_weight];
  if (best_step < 0) {
    // At -16 one more step down is allowed, so -17 is the floor.
    if (w >= -16) --w;
  } else {
    if (w < 16) ++w;
  }
}

}  // namespace rar_writer
