// The viewer's world driven by real X input: the SDL input source reads what the X server
// delivers (xdotool sends pointer motion, clicks and keys through its XTEST extension), and
// frames run on the real clock. Skipped where xdotool is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/screens/screen_world.h"

class RealXInputTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs xdotool with the arguments; the test fails when it does.
  static void Xdotool(const std::string& arguments);
  // Frames on the real clock until done() holds, for at most ten seconds; false on time-out.
  static bool FramesUntil(const std::function<bool()>& done);
  static bool FramesUntilCursorAt(int32_t x, int32_t y);
  static bool FramesUntilCursorLeaves(int32_t x, int32_t y);
  // Frames until the cursor has stood still for five frames.
  static void FramesUntilCursorRests();
};
