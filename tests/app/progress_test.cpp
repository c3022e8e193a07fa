// The loading screen's progress bar, read back from a real OpenGL context. With no loading
// image the screen shows the clear colour and the bar.
#include "state/progress.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "app/shell.h"
#include "tests/support/gl_context.h"

namespace {

using Pixel = std::array<uint8_t, 4>;
constexpr Pixel Bar = {49, 103, 158, 255};
constexpr Pixel Cleared = {24, 35, 41, 255};  // (0.094, 0.137, 0.16)

// The colour at (x, y) as RGB plus opaque alpha (the buffer's own alpha is not shown).
Pixel At(int x, int y) {
  Pixel pixel = ReadPixel(x, y);
  pixel[3] = 255;
  return pixel;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL();
    SetUpDrawingState();
    SetProgressDisplay(DrawLoadingScreen);
  }
};

TEST_F(ProgressTest, ZeroDrawsNoBar) {
  ShowProgress(0.0f);
  for (int x = 460; x <= 735; ++x) {
    for (int y = 110; y <= 116; ++y) ASSERT_EQ(At(x, y), Cleared) << x << ", " << y;
  }
}

TEST_F(ProgressTest, OneDrawsTheBarFrom469To728) {
  ShowProgress(1.0f);
  // The quad spans x 469..728 and y 112..115: pixels 469..727 by 112..114.
  for (int x = 469; x <= 727; ++x) {
    for (int y = 112; y <= 114; ++y) ASSERT_EQ(At(x, y), Bar) << x << ", " << y;
  }
  for (int y = 110; y <= 116; ++y) {
    EXPECT_EQ(At(468, y), Cleared) << y;
    EXPECT_EQ(At(728, y), Cleared) << y;
  }
  EXPECT_EQ(At(600, 111), Cleared);
  EXPECT_EQ(At(600, 115), Cleared);
  EXPECT_EQ(At(400, 300), Cleared);
}

TEST_F(ProgressTest, BarGrowsToTheLeftFrom728) {
  ShowProgress(0.5f);  // left end at 728 - 129.5 = 598.5
  EXPECT_EQ(At(600, 113), Bar);
  EXPECT_EQ(At(727, 113), Bar);
  EXPECT_EQ(At(597, 113), Cleared);
}

TEST_F(ProgressTest, DrawingStateIsRestored) {
  ShowProgress(1.0f);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 1.0f);
  EXPECT_EQ(colour[2], 1.0f);
  EXPECT_EQ(colour[3], 1.0f);
}

}  // namespace
