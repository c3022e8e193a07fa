// The viewer's world driven by real X input on a display of its own (xdotool sends pointer
// motion and clicks through the X server's XTEST extension): the real input source, the real
// loop. The window is the 800 x 600 window of ZYT_WINDOWED=1 at the display's top-left
// corner, so a picture point (x, y) lies at display pixel (x, 600 - y).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/screens/real_x_input.h"

namespace {

using PointerTest = RealXInputTest;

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
