// Frame pacing changes when frames run, not what they do: the same script of input and clock
// run by the loop with pacing off and on gives the same frames, pixel for pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_pacing.h"
#include "platform/keymap.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"

namespace {

constexpr int32_t ExitX = 600, ExitY = 232;  // the exit button on every screen
constexpr int32_t NoX = 395, NoY = 270;      // "no" in the quit dialog

// What a frame left behind: its clock (from the script's start), the screen and cursor, and
// a hash of every pixel.
struct FrameRecord {
  uint32_t frameTime;
  int32_t screen;
  int32_t cursorX, cursorY;
  uint64_t pixels;
  bool operator==(const FrameRecord&) const = default;
};

uint64_t HashOfScreen() {
  std::vector<uint8_t> rgba(800 * 600 * 4);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (uint8_t byte : rgba) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

class PacingTest : public ScreenTest {
 protected:
  void Record() {
    frames.push_back({InputState.FrameTime - start, ScreenId, InputState.CursorX,
                      InputState.CursorY, HashOfScreen()});
  }
  void Step(int32_t x, int32_t y, uint32_t ms, bool click = false) {
    if (click) {
      Click(x, y, ms);
    } else {
      Hover(x, y, ms);
    }
    Record();
  }
  void Key(uint32_t virtualKey, uint32_t ms) {
    PressKey(virtualKey);
    Frame(ms);
    Record();
    ReleaseKey(virtualKey);
  }

  // Hovering lights buttons and shows comments; clicks open screens, some of them held
  // back by the 200 ms stamp; keys and the quit dialog lead back to the main menu.
  std::vector<FrameRecord> RunScript() {
    frames.clear();
    start = Now();
    for (int i = 0; i < 3; ++i) Step(300, 325 - 45 * i, 16);  // about, pictures, music lit
    Step(600, 297, 16);                                       // info lit
    Step(300, 325, 16, true);                                 // about opens
    Step(300, 325, 16);
    Key(VkEscape, 100);         // held back: 100 ms after the click
    Key(VkEscape, 150);         // back to the main menu
    Step(300, 280, 50, true);   // held back
    Step(300, 280, 200, true);  // pictures open
    for (int i = 0; i < 5; ++i) Step(400 + 10 * i, 300, 33);
    Key(VkEscape, 300);             // back
    Step(300, 235, 300, true);      // music opens
    Step(ExitX, ExitY, 300, true);  // the quit dialog over the music page
    Step(NoX, NoY, 100, true);      // held back
    Step(NoX, NoY, 150, true);      // back to the music page
    Key(VkEscape, 300);             // back to the main menu
    for (int i = 0; i < 5; ++i) Step(10 + 7 * i, 10, 16);
    return frames;
  }

  std::vector<FrameRecord> frames;
  uint32_t start = 0;
};

TEST_F(PacingTest, SameFramesWithAndWithoutPacing) {
  // Pages keep the state a script leaves them in (a lit button, for one): each compared run
  // starts where a whole run of the script ended.
  StopFramePacing();
  RunScript();
  ScreenTest::SetUp();
  std::vector<FrameRecord> free = RunScript();

  ScreenTest::SetUp();  // the main menu again, the cursor on the same empty spot
  // A slow display (200 ms a frame), so that even a loaded machine running the sanitizer
  // build draws frames faster than it refreshes and pacing has to hold some of them back.
  StartFramePacing(5);
  std::vector<FrameRecord> paced = RunScript();
  uint64_t waits = FramePacingWaits();
  StopFramePacing();

  ASSERT_EQ(paced.size(), free.size());
  for (size_t i = 0; i < free.size(); ++i) EXPECT_EQ(paced[i], free[i]) << "frame " << i;
  // On this virtual display the swap returns at once, so pacing held frames back.
  EXPECT_GT(waits, 0u);
  EXPECT_EQ(free.back().screen, ScreenId::MainMenu);
}

}  // namespace
