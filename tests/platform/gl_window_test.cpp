#include <GL/gl.h>
#include <gtest/gtest.h>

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
