// The viewer's world driven by real X input on a display of its own (xdotool sends pointer
// motion and clicks through the X server's XTEST extension): the real input source, the real
// loop. The window is the 800 x 600 window of ZYT_WINDOWED=1 at the display's top-left
// corner, so a picture point (x, y) lies at display pixel (x, 600 - y).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/shell.h"
#include "platform/sdl_input.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "tests/support/paths.h"

namespace {

class PointerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    UseInputSource(&SdlInput());
    ASSERT_TRUE(InitMouse());  // the cursor in the middle, where the pointer is taken to be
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
  // Frames on the real clock until the cursor is at (x, y), for at most ten seconds.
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

// xdotool's click sends the press and the release back to back: both wait in the queue when
// the next frame begins, so only the latched press lets the frame see the click.
TEST_F(PointerTest, AQuickClickOnPicturesOpensTheGallery) {
  Xdotool("mousemove 340 320");
  ASSERT_TRUE(FramesUntilCursorAt(340, 280));
  ASSERT_EQ(ScreenId, ScreenId::MainMenu);
  Xdotool("click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // both events have arrived
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(ScreenId, ScreenId::Pictures);
  EXPECT_EQ(InputState.MouseState.Buttons[0], ButtonPressed);
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(InputState.MouseState.Buttons[0], 0);
}

// Out of the window and back: the cursor stays at the window's edge while the pointer is
// away and is under the pointer again when it comes back, wherever the trip went.
TEST_F(PointerTest, OutOfTheWindowAndBackLeavesTheCursorWhereItStarted) {
  Xdotool("mousemove 200 150");
  ASSERT_TRUE(FramesUntilCursorAt(200, 450));
  for (int step = 0; step < 10; ++step) {  // to (900, 650): right of and below the window
    Xdotool("mousemove_relative -- 70 50");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunFrames(1);
  }
  EXPECT_GE(InputState.CursorX, 700);  // it followed the pointer to the edge
  for (int step = 0; step < 10; ++step) {
    Xdotool("mousemove_relative -- -70 -50");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunFrames(1);
  }
  EXPECT_TRUE(FramesUntilCursorAt(200, 450))
      << "the cursor is at " << InputState.CursorX << ", " << InputState.CursorY;

  // A jump out and a jump back in elsewhere: the cursor meets the pointer there.
  Xdotool("mousemove 1000 700");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RunFrames(2);
  Xdotool("mousemove 640 100");
  EXPECT_TRUE(FramesUntilCursorAt(640, 500))
      << "the cursor is at " << InputState.CursorX << ", " << InputState.CursorY;
}

}  // namespace
