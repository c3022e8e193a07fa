#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/frame_pacing.h"
#include "app/shell.h"
#include "contract/layout.h"
#include "gfx/texture.h"
#include "platform/buffer_age.h"
#include "platform/gl_window.h"
#include "state/globals.h"
#include "state/progress.h"

namespace {

using Clock = std::chrono::steady_clock;

// The loading screens of one start-up. The bar only grows, so a buffer that already holds a
// loading screen of this start-up needs only the bar drawn over it to become the next one:
// what the bar covers now it covered before or covers anew. And a bar presented faster than
// the display shows images is never seen: presents come at most once a refresh, the full bar
// always.
struct LoadingSequence {
  bool on = false;
  bool paced = true;
  Clock::duration period{};
  uint32_t presented = 0;  // images presented in this sequence
  Clock::time_point lastPresent{};
};

LoadingSequence Sequence;

// The image at the screen's lower-left corner (not centred) on the cleared screen.
void DrawLoadingBackground() {
  glClear(GL_COLOR_BUFFER_BIT);
  DrawTexture(LoadingTexture, 0, 0, -2, 1.0f);
}

// The bar: 3 units high, growing to the left from x 728, reaching x 469 at fraction 1.
void DrawLoadingBar(float fraction) {
  glDisable(GL_TEXTURE_2D);
  glColor3ub(49, 103, 158);
  constexpr float right = layout::LoadingBarRight;
  constexpr float bottom = layout::LoadingBarBottom;
  constexpr float top = layout::LoadingBarTop;
  float left = right - fraction * (layout::LoadingBarRight - layout::LoadingBarLeft);
  glBegin(GL_QUADS);
  glVertex3f(right, bottom, -2.0f);
  glVertex3f(right, top, -2.0f);
  glVertex3f(left, top, -2.0f);
  glVertex3f(left, bottom, -2.0f);
  glEnd();
  // Back to the drawing state every draw relies on (SetUpDrawingState): textures on, the
  // current colour white.
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);
}

// False when this image can be left out: less than a refresh since the last present, and
// neither the first image nor the full bar.
bool PresentDue(float fraction) {
  if (!Sequence.on || !Sequence.paced || Sequence.presented == 0 || fraction >= 1.0f) return true;
  return Clock::now() - Sequence.lastPresent >= Sequence.period;
}

// True when the back buffer holds a loading screen of this start-up (with a shorter bar).
bool BufferHoldsLoadingScreen() {
  if (!Sequence.on) return false;
  uint32_t age = BackBufferAge();
  return age != 0 && age <= Sequence.presented;
}

// ZYT_LOADING_PACING=0 presents every loading screen.
bool PacingWanted() {
  const char* pacing = std::getenv("ZYT_LOADING_PACING");
  return pacing == nullptr || std::strcmp(pacing, "0") != 0;
}

// One refresh of the display the window is on.
Clock::duration RefreshPeriod() {
  uint32_t rate = DisplayRefreshRate();
  if (rate == 0) rate = DefaultRefreshRate;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
}

void ShowLoadingScreen(float fraction) {
  if (!PresentDue(fraction)) return;
  if (Sequence.presented == 0) Sequence.period = RefreshPeriod();  // the window is there now
  if (!BufferHoldsLoadingScreen()) DrawLoadingBackground();
  DrawLoadingBar(fraction);
  SwapGLWindow();
  Sequence.presented += 1;
  Sequence.lastPresent = Clock::now();
  if (fraction >= 1.0f) EndLoadingScreens();  // the last one
}

}  // namespace

void DrawLoadingScreen(float fraction) {
  DrawLoadingBackground();
  DrawLoadingBar(fraction);
  SwapGLWindow();
}

void BeginLoadingScreens() {
  Sequence = LoadingSequence{};
  Sequence.on = true;
  Sequence.paced = PacingWanted();
  SetProgressDisplay(ShowLoadingScreen);
}

void EndLoadingScreens() {
  Sequence = LoadingSequence{};
  SetProgressDisplay(DrawLoadingScreen);
}
