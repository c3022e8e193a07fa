#include "ui/scroll_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"

namespace {
// Row j of the test image, counted from the bottom, has a colour of its own.
Rgba RowColour(uint32_t j) {
  return {uint8_t(j & 0xFF), uint8_t((j >> 8) * 60), 128, 255};
}

std::vector<uint8_t> Rows(uint32_t width, uint32_t height) {
  std::vector<uint8_t> pixels;
  for (uint32_t row = 0; row < height; ++row) {
    const Rgba colour = RowColour(row);
    for (uint32_t col = 0; col < width; ++col) {
      pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
  }
  return pixels;
}

// A window of 327 x 255 at (200, 100).
void Place(ScrollImage& view) {
  view.x = 200;
  view.y = 100;
  view.width = 327;
  view.height = 255;
  view.depth = -2;
  view.dirty = true;
}
}  // namespace

TEST(ScrollImage, StartsAtTheTopWithAnEmptyView) {
  ScrollImage view("missing.tga");
  EXPECT_EQ(view.kind, ControlKind::ScrollImage);
  EXPECT_EQ(view.scroll, 0);
  EXPECT_TRUE(view.dirty);
  ASSERT_NE(view.image, nullptr);
  EXPECT_EQ(view.image->viewWidth, 0.0f);
  EXPECT_EQ(view.image->viewY, 0.0f);
}

// On an image 1,000 rows high the window of 255 rows goes down to scroll 745 and no further,
// and never above the top.
TEST(ScrollImage, ScrollStaysInsideTheImage) {
  ScrollImage view("missing.tga");
  Place(view);
  view.image->height = 1000;
  view.Scroll(-1);
  EXPECT_EQ(view.scroll, 0);
  int accepted = 0;
  for (int i = 0; i < 800; ++i) {
    const int32_t before = view.scroll;
    view.Scroll(+1);
    if (view.scroll == before + 1) ++accepted;
  }
  EXPECT_EQ(accepted, 745);
  EXPECT_EQ(view.scroll, 745);
  view.Refresh();
  view.Scroll(+1);
  EXPECT_FALSE(view.dirty);  // refused: nothing changes
  view.Scroll(-745);
  EXPECT_EQ(view.scroll, 0);
  EXPECT_TRUE(view.dirty);
  view.Scroll(INT32_MIN);
  view.Scroll(INT32_MAX);
  EXPECT_EQ(view.scroll, 0);
}

// An image no taller than the window, or none at all, refuses every scroll.
TEST(ScrollImage, ShortOrMissingImageRefusesToScroll) {
  ScrollImage view("missing.tga");
  Place(view);
  for (uint32_t imageHeight : {0u, 200u, 255u}) {
    view.image->height = imageHeight;
    view.Scroll(+1);
    view.Scroll(-1);
    EXPECT_EQ(view.scroll, 0) << imageHeight;
  }
  view.image->height = 256;
  view.Scroll(+1);
  EXPECT_EQ(view.scroll, 1);
}

// The window shows the rows scroll to scroll + 254 counted from the image's top, that is rows
// 999 - scroll down to 745 - scroll counted from the bottom, and columns 0 to 326.
TEST(ScrollImage, DrawShowsTheRowsBelowTheScroll) {
  REQUIRE_GL();
  ScrollImage view("missing.tga");
  UploadImage(*view.image, 400, 1000, Rows(400, 1000));
  Place(view);
  for (int32_t scroll : {0, 1, 745}) {
    view.Scroll(scroll - view.scroll);
    ASSERT_EQ(view.scroll, scroll);
    ClearScreen();
    view.Draw(1.0f);
    SCOPED_TRACE(scroll);
    EXPECT_EQ(ScreenColour(200, 354), RowColour(999 - scroll));
    EXPECT_EQ(ScreenColour(526, 100), RowColour(745 - scroll));
    EXPECT_EQ(ScreenColour(300, 200), RowColour(845 - scroll));
    EXPECT_EQ(ScreenColour(200, 355), ClearColour);
    EXPECT_EQ(ScreenColour(527, 100), ClearColour);
    EXPECT_EQ(ScreenColour(199, 99), ClearColour);
  }
}
