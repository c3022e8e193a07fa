#include "ui/player_control.h"

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"

namespace {
constexpr Rgba FrameColour{40, 40, 40, 255};
constexpr Rgba ForwardNormal{0, 100, 0, 255}, ForwardHot{0, 250, 0, 255};
constexpr Rgba RewindNormal{100, 0, 0, 255}, RewindHot{250, 0, 0, 255};
constexpr Rgba PauseNormal{0, 0, 100, 255}, PauseHot{0, 0, 250, 255};
constexpr Rgba PlayNormal{100, 100, 0, 255}, PlayHot{250, 250, 0, 255};

// The panel at (180, 220): a frame of 120 x 30 and buttons of 12 x 12.
struct PlayerDraw : testing::Test {
  PlayerControl panel;
  void SetUp() override {
    REQUIRE_GL();
    panel.x = 180;
    panel.y = 220;
    panel.depth = -2;
    FillTexture(panel.frameImage, 120, 30, FrameColour);
    FillTexture(panel.forwardNormal, 12, 12, ForwardNormal);
    FillTexture(panel.forwardHot, 12, 12, ForwardHot);
    FillTexture(panel.rewindNormal, 12, 12, RewindNormal);
    FillTexture(panel.rewindHot, 12, 12, RewindHot);
    FillTexture(panel.pauseNormal, 12, 12, PauseNormal);
    FillTexture(panel.pauseHot, 12, 12, PauseHot);
    FillTexture(panel.playNormal, 12, 12, PlayNormal);
    FillTexture(panel.playHot, 12, 12, PlayHot);
  }
  // What the draw shows at the rewind button, at x + 48 and x + 52 (where the middle button
  // may be), and at the forward button.
  struct Shown {
    Rgba rewind, at48, at52, forward;
  };
  Shown Draw() {
    ClearScreen();
    panel.Draw(1.0f);
    return {ScreenColour(191, 226), ScreenColour(229, 226), ScreenColour(242, 236),
            ScreenColour(271, 236)};
  }
};
}  // namespace

TEST(PlayerControl, ButtonAtBands) {
  PlayerControl panel;
  panel.x = 180;
  panel.y = 220;
  struct Case {
    bool paused;
    int32_t px, py, button;
  } cases[] = {
      {false, 190, 225, 3}, {false, 214, 240, 3}, {false, 190, 224, 0}, {false, 190, 241, 0},
      {false, 232, 230, 2}, {false, 243, 230, 2}, {false, 228, 230, 0}, {false, 244, 230, 0},
      {true, 228, 230, 4},  {true, 246, 230, 4},  {true, 247, 230, 0},  {true, 232, 230, 4},
      {false, 260, 230, 1}, {false, 284, 230, 1}, {false, 285, 230, 0}, {false, 215, 230, 0},
      {true, 260, 230, 1},  {true, 214, 240, 3},  {true, 189, 230, 0},  {true, 230, 241, 0},
  };
  for (const Case& c : cases) {
    panel.SetPaused(c.paused);
    EXPECT_EQ(panel.ButtonAt(c.px, c.py), c.button)
        << (c.paused ? "paused " : "playing ") << c.px << ", " << c.py;
  }
}

TEST(PlayerControl, SettersMarkDirtyOnlyOnChange) {
  PlayerControl panel;
  EXPECT_EQ(panel.kind, ControlKind::PlayerControl);
  EXPECT_TRUE(panel.dirty);
  EXPECT_EQ(panel.GetHover(), 0);
  EXPECT_FALSE(panel.IsPaused());
  panel.Refresh();
  panel.SetHover(0);
  panel.SetPaused(false);
  EXPECT_FALSE(panel.dirty);
  panel.SetHover(3);
  EXPECT_TRUE(panel.dirty);
  panel.Refresh();
  panel.SetPaused(true);
  EXPECT_TRUE(panel.dirty);
  EXPECT_TRUE(panel.IsPaused());
  EXPECT_EQ(panel.GetHover(), 3);
}

TEST_F(PlayerDraw, DrawsTheButtonsAtTheirPlacesLitByHover) {
  Shown shown = Draw();
  EXPECT_EQ(shown.rewind, RewindNormal);
  EXPECT_EQ(shown.at48, FrameColour);  // the pause button starts at x + 52
  EXPECT_EQ(shown.at52, PauseNormal);
  EXPECT_EQ(shown.forward, ForwardNormal);
  EXPECT_EQ(ScreenColour(181, 221), FrameColour);

  panel.SetHover(3);
  EXPECT_EQ(Draw().rewind, RewindHot);
  panel.SetHover(1);
  shown = Draw();
  EXPECT_EQ(shown.rewind, RewindNormal);
  EXPECT_EQ(shown.forward, ForwardHot);
  panel.SetHover(2);
  EXPECT_EQ(Draw().at52, PauseHot);
}

// Paused, the middle button moves to x + 48 and offers play. A hover of 2 lights the pause
// image there all the same: the lit image follows hover alone.
TEST_F(PlayerDraw, PausedShowsPlayFourPixelsFurtherLeft) {
  panel.SetPaused(true);
  Shown shown = Draw();
  EXPECT_EQ(shown.at48, PlayNormal);
  EXPECT_EQ(shown.at52, FrameColour);  // 12 wide from x + 48: ends at x + 59
  panel.SetHover(4);
  EXPECT_EQ(Draw().at48, PlayHot);
  panel.SetHover(2);
  EXPECT_EQ(Draw().at48, PauseHot);
}
