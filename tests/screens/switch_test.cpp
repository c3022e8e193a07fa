// The viewer's world with the display switched to 800 x 600 (run on a display of that size):
// the pointer is captured for relative motion, and a pointer placed by absolute motion still
// moves the cursor by as many pixels as it moved.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell.h"
#include "platform/gl_window.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/screens/real_x_input.h"

namespace {

// Chosen before the world starts (static objects are made before the test program runs).
[[maybe_unused]] const bool SwitchChosen = [] {
  ChooseDisplay(DisplayChoice::Switch);
  return true;
}();

class SwitchTest : public RealXInputTest {
 protected:
  void SetUp() override {
    RealXInputTest::SetUp();
    if (IsSkipped()) return;
    if (!DisplayModeSwitched()) GTEST_SKIP() << "the display offers no 800 x 600 mode";
  }
};

TEST_F(SwitchTest, AbsoluteAndRelativeMotionBothMoveTheCapturedCursor) {
  Xdotool("mousemove 400 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RunFrames(2);
  int32_t x = InputState.CursorX, y = InputState.CursorY;
  Xdotool("mousemove 100 100");  // 300 left, 200 up on the display
  EXPECT_TRUE(FramesUntilCursorAt(x - 300, y + 200))
      << "the cursor is at " << InputState.CursorX << ", " << InputState.CursorY;
  Xdotool("mousemove_relative -- 50 -20");  // relative motion still counts, once
  EXPECT_TRUE(FramesUntilCursorAt(x - 250, y + 220))
      << "the cursor is at " << InputState.CursorX << ", " << InputState.CursorY;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RunFrames(3);
  EXPECT_EQ(InputState.CursorX, x - 250);
  EXPECT_EQ(InputState.CursorY, y + 220);
}

}  // namespace
