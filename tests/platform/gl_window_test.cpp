#include "platform/gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/gl_context.h"

// The context is a real one: a cleared buffer reads back the clear colour.
TEST(GLWindow, ClearColourReadsBack) {
  REQUIRE_GL();
  ClearScreen();
  auto pixel = ReadPixel(400, 300);
  EXPECT_EQ(pixel[0], 24);  // 0.094 * 255
  EXPECT_EQ(pixel[1], 35);  // 0.137 * 255
  EXPECT_EQ(pixel[2], 41);  // 0.16 * 255
}

// The display switches to 800 x 600 full screen only where the display offers exactly that
// mode, never with ZYT_WINDOWED=1, and goes back at restore. ./test.sh's display is
// 1024 x 768 with no other mode; a second run of this test on an 800 x 600 display
// (ZYT_EXPECT_MODE_SWITCH=1, see CMakeLists.txt) takes the switching path.
TEST(DisplayMode, SwitchesToAnExactModeOnlyAndRestores) {
  REQUIRE_GL();
  ASSERT_TRUE(ReadDisplayMode());
  const char* expect = std::getenv("ZYT_EXPECT_MODE_SWITCH");
  bool offered = expect != nullptr && std::string(expect) == "1";

  setenv("ZYT_WINDOWED", "1", 1);
  EXPECT_FALSE(SwitchDisplayMode(800, 600));
  EXPECT_FALSE(WindowIsFullScreen());
  unsetenv("ZYT_WINDOWED");

  EXPECT_EQ(SwitchDisplayMode(800, 600), offered);
  EXPECT_EQ(DisplayModeSwitched(), offered);
  EXPECT_EQ(WindowIsFullScreen(), offered);
  RestoreDisplayMode();
  EXPECT_FALSE(DisplayModeSwitched());
  EXPECT_FALSE(WindowIsFullScreen());

  // A choice made on the command line goes before ZYT_WINDOWED: only Switch (and no choice)
  // switch the display.
  struct Case {
    DisplayChoice choice;
    const char* windowed;
    bool switches;
  };
  const Case cases[] = {
      {DisplayChoice::Switch, "1", offered},   {DisplayChoice::Scale, nullptr, false},
      {DisplayChoice::Window, nullptr, false}, {DisplayChoice::Automatic, "0", offered},
      {DisplayChoice::Automatic, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    if (c.windowed != nullptr) setenv("ZYT_WINDOWED", c.windowed, 1);
    ChooseDisplay(c.choice);
    EXPECT_EQ(SwitchDisplayMode(800, 600), c.switches);
    RestoreDisplayMode();
    unsetenv("ZYT_WINDOWED");
  }
  ChooseDisplay(DisplayChoice::Automatic);
}
