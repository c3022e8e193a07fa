/*
 * Puts real X input in place of the scripted source for one test and puts the scripted one back
 * afterwards. SetUp builds on the base fixture, then switches to SDL input; tests send pointer
 * events with Xdotool and run frames until the cursor shows their effect. Because the events
 * arrive at their own pace, the helpers poll InputState after each frame.
 */
#include "tests/screens/real_x_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/shell.h"
#include "platform/sdl_input.h"
#include "state/input.h"
#include "tests/support/paths.h"

void RealXInputTest::SetUp() {
  ScreenTest::SetUp();
  // A skip in the base SetUp only returns from that function, so it has to be checked again here.
  if (IsSkipped()) return;
  if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  UseInputSource(&SdlInput());
  ASSERT_TRUE(InitMouse());  // the cursor in the middle, where the pointer is taken to be
  InputState.LastActionTime = 2;
}

void RealXInputTest::TearDown() {
  ReleaseMouse();
  UseInputSource(&World());
  World().AcquireMouse();
  ScreenTest::TearDown();
}

void RealXInputTest::Xdotool(const std::string& arguments) {
  ASSERT_EQ(RunCommand("xdotool " + arguments), 0) << arguments;
}

bool RealXInputTest::FramesUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    RunFrames(1);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool RealXInputTest::FramesUntilCursorAt(int32_t x, int32_t y) {
  return FramesUntil([x, y] { return InputState.CursorX == x && InputState.CursorY == y; });
}

bool RealXInputTest::FramesUntilCursorLeaves(int32_t x, int32_t y) {
  return FramesUntil([x, y] { return InputState.CursorX != x || InputState.CursorY != y; });
}

void RealXInputTest::FramesUntilCursorRests() {
  int32_t x = -1, y = -1;
  // Any movement sets the count back to 0, so the five unchanged frames must be consecutive.
  for (int still = 0; still < 5;) {
    RunFrames(1);
    still = InputState.CursorX == x && InputState.CursorY == y ? still + 1 : 0;
    x = InputState.CursorX;
    y = InputState.CursorY;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
