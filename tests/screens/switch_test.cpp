// The viewer's world with the display switched to 800 x 600 (run on a display of that size):
// the pointer is captured for relative motion, and a pointer placed by absolute motion still
// moves the cursor by as many pixels as it moved.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/shell.h"
#include "platform/gl_window.h"
#include "platform/sdl_input.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "tests/support/paths.h"

namespace {

// Chosen before the world starts (static objects are made before the test program runs).
[[maybe_unused]] const bool SwitchChosen = [] {
  ChooseDisplay(DisplayChoice::Switch);
  return true;
}();

class SwitchTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    if (!DisplayModeSwitched()) GTEST_SKIP() << "the display offers no 800 x 600 mode";
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    UseInputSource(&SdlInput());
    ASSERT_TRUE(InitMouse());
    InputState.LastActionTime = 2;
  }
  void TearDown() override {
    ReleaseMouse();
    UseInputSource(&World());
    World().AcquireMouse();
    ScreenTest::TearDown();
  }

  static void Xdotool(const std::string& arguments) {
    ASSERT_EQ(RunCommand("xdotool " + arguments), 0) << arguments;
  }
  static bool FramesUntilCursorAt(int32_t x, int32_t y) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      RunFrames(1);
      if (InputState.CursorX == x && InputState.CursorY == y) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
