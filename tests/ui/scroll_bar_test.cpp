#include "ui/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"

namespace {
constexpr Rgba UpLit{250, 0, 0, 255}, UpUnlit{120, 0, 0, 255};
constexpr Rgba DownLit{0, 250, 0, 255}, DownUnlit{0, 120, 0, 255};
constexpr Rgba Middle{0, 0, 250, 255};

// The bar at (500, 380) with arrows of 20 x 20 and a middle piece of 20 x 30.
void Shape(ScrollBar& bar, bool upload) {
  bar.x = 500;
  bar.y = 380;
  bar.depth = -2;
  if (upload) {
    FillTexture(bar.upLit, 20, 20, UpLit);
    FillTexture(bar.upUnlit, 20, 20, UpUnlit);
    FillTexture(bar.downLit, 20, 20, DownLit);
    FillTexture(bar.downUnlit, 20, 20, DownUnlit);
    FillTexture(bar.middle, 20, 30, Middle);
  } else {
    for (Texture* arrow : {&bar.upLit, &bar.upUnlit, &bar.downLit, &bar.downUnlit}) {
      arrow->width = arrow->height = 20;
    }
    bar.middle.width = 20;
    bar.middle.height = 30;
  }
}

// The colours of the column x = 510 at the first and last row where each piece shows, and
// just below and above the bar.
struct Column {
  Rgba below, downBottom, downTop, middleBottom, middleTop, upBottom, upTop, above;
  bool operator==(const Column&) const = default;
};
Column ReadColumn() {
  return {ScreenColour(510, 380), ScreenColour(510, 381), ScreenColour(510, 400),
          ScreenColour(510, 401), ScreenColour(510, 429), ScreenColour(510, 430),
          ScreenColour(510, 448), ScreenColour(510, 449)};
}
}  // namespace

TEST(ScrollBar, ArrowAtBands) {
  ScrollBar bar;
  Shape(bar, false);
  struct Case {
    int32_t px, py, arrow;
  } cases[] = {
      {510, 380, 1}, {510, 400, 1}, {510, 401, 2}, {510, 429, 2}, {510, 430, 0},
      {510, 450, 0}, {510, 451, 2}, {499, 390, 2}, {521, 390, 2}, {500, 390, 1},
      {520, 390, 1}, {510, 379, 2}, {520, 440, 0}, {521, 440, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(bar.ArrowAt(c.px, c.py), c.arrow) << c.px << ", " << c.py;
}

// Missing images count with size 0: only the single row y answers, as the lower arrow.
TEST(ScrollBar, ArrowAtWithoutImages) {
  ScrollBar bar;
  bar.x = 500;
  bar.y = 380;
  EXPECT_EQ(bar.ArrowAt(500, 380), 1);
  EXPECT_EQ(bar.ArrowAt(500, 381), 2);
  EXPECT_EQ(bar.ArrowAt(501, 380), 2);
}

TEST(ScrollBar, SetStateMarksDirtyOnlyOnChange) {
  ScrollBar bar;
  EXPECT_EQ(bar.kind, ControlKind::ScrollBar);
  EXPECT_EQ(bar.GetState(), 2);
  EXPECT_EQ(bar.currentUp, &bar.upUnlit);
  EXPECT_EQ(bar.currentDown, &bar.downUnlit);
  bar.Refresh();
  bar.SetState(1);
  EXPECT_TRUE(bar.dirty);
  bar.Refresh();
  bar.SetState(1);
  EXPECT_FALSE(bar.dirty);
  EXPECT_EQ(bar.GetState(), 1);
}

// The pieces stack from one pixel above y: the lower arrow at 381-400, the middle piece at
// 400-429 and the upper arrow at 429-448. They are drawn from the top down, so the lower arrow
// covers the middle's bottom row and the middle piece the upper arrow's bottom row.
TEST(ScrollBar, DrawsThePiecesStackedAndLitByState) {
  REQUIRE_GL();
  ScrollBar bar;
  Shape(bar, true);
  struct Case {
    int32_t state;
    Rgba up, down;
  } cases[] = {{2, UpUnlit, DownUnlit},
               {1, UpUnlit, DownLit},
               {0, UpLit, DownUnlit},
               {5, UpUnlit, DownUnlit}};
  for (const Case& c : cases) {
    bar.SetState(c.state);
    ClearScreen();
    bar.Draw(1.0f);
    const Column column = ReadColumn();
    SCOPED_TRACE(c.state);
    EXPECT_EQ(column.below, ClearColour);
    EXPECT_EQ(column.downBottom, c.down);
    EXPECT_EQ(column.downTop, c.down);
    EXPECT_EQ(column.middleBottom, Middle);
    EXPECT_EQ(column.middleTop, Middle);
    EXPECT_EQ(column.upBottom, c.up);
    EXPECT_EQ(column.upTop, c.up);
    EXPECT_EQ(column.above, ClearColour);
  }
}

TEST(ScrollBar, DrawIgnoresTheScale) {
  REQUIRE_GL();
  ScrollBar bar;
  Shape(bar, true);
  ClearScreen();
  bar.Draw(2.0f);
  const Column scaled = ReadColumn();
  ClearScreen();
  bar.Draw(1.0f);
  const Column plain = ReadColumn();
  EXPECT_TRUE(scaled == plain);
  EXPECT_EQ(scaled.upTop, UpUnlit);
}
