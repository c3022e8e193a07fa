/*
 * Passes loading fractions on, unclamped and synchronously, to a single replaceable callback.
 */
#include "state/progress.h"

namespace {
ProgressDisplay Display = nullptr;
}  // namespace

void ShowProgress(float fraction) {
  if (Display != nullptr) Display(fraction);
}

void SetProgressDisplay(ProgressDisplay display) {
  Display = display;
}
