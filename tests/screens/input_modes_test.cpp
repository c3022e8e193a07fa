// Real X input in the display mode the test program chose (a window, the picture scaled, or
// the display switched to 800 x 600): a key tapped for a millisecond (xdotool's key with its
// shortest delay) is one step, and the pointer placed by absolute motion (xdotool's mousemove,
// as a tablet, a remote desktop or a virtual machine's pointer place it) moves the cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/real_x_input.h"
#include "ui/scroll_image.h"

namespace {

using InputModesTest = RealXInputTest;

TEST_F(InputModesTest, AKeyTappedForAMillisecondScrollsTheTextOneRow) {
  Xdotool("mousemove 300 300");  // the keyboard follows the pointer onto the window
  FramesUntilCursorRests();
  ScreenId = ScreenId::About;
  auto* text = static_cast<ScrollImage*>(AboutPage.FindControl(8));
  ASSERT_NE(text, nullptr);
  while (text->scroll > 0) text->Scroll(-1);
  // Both key events wait in the queue when the next frame begins.
  Xdotool("key --delay 1 Down");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(text->scroll, 1);
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(text->scroll, 1);
  ScreenId = ScreenId::MainMenu;
}

TEST_F(InputModesTest, AbsolutePointerMotionMovesTheCursorTheSameWay) {
  Xdotool("mousemove 300 300");
  FramesUntilCursorRests();
  int32_t x = InputState.CursorX, y = InputState.CursorY;
  Xdotool("mousemove 200 400");  // left and down on the display
  ASSERT_TRUE(FramesUntilCursorLeaves(x, y));
  FramesUntilCursorRests();
  EXPECT_LT(InputState.CursorX, x);
  EXPECT_LT(InputState.CursorY, y);  // the cursor counts upwards
}

}  // namespace
