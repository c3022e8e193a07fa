/*
 * Drives the image button and the comment view through their draws and judges them by pixels read
 * back from the screen. The button's fixture fills both of its images with solid colours, so a
 * single sample tells which one was drawn. Each reading clears the screen first, since leftovers
 * of an earlier draw would pass for a result.
 */
#include "ui/image_button.h"

#include <gtest/gtest.h>

#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"
#include "ui/comment_view.h"

namespace {
constexpr Rgba LitColour{250, 200, 0, 255};
constexpr Rgba NormalColour{0, 90, 200, 255};

// A button whose two images are solid squares of 30 x 20 at (200, 100).
struct ButtonDraw : testing::Test {
  ImageButton button{"missing_h.tga", "missing_n.tga", 255};
  void SetUp() override {
    REQUIRE_GL();
    FillTexture(button.highlightImage, 30, 20, LitColour);
    FillTexture(button.normalImage, 30, 20, NormalColour);
    button.x = 200;
    button.y = 100;
    button.depth = -2;
  }
  Rgba DrawnColour() {
    ClearScreen();
    button.Draw(1.0f);
    // 15 right of and 10 above the corner (200, 100): the middle of the 30 x 20 image at scale 1.
    return ScreenColour(215, 110);
  }
};
}  // namespace

TEST(ImageButton, StartsUnlitShowingItsNormalImage) {
  ImageButton button("missing_h.tga", "missing_n.tga", 255);
  EXPECT_EQ(button.kind, ControlKind::ImageButton);
  EXPECT_FALSE(button.IsHighlighted());
  EXPECT_EQ(button.currentImage, &button.normalImage);
  EXPECT_EQ(button.depth, -1);
  EXPECT_TRUE(button.dirty);
  EXPECT_EQ(button.id, 0);
  EXPECT_EQ(button.width, 0u);
}

TEST_F(ButtonDraw, ShowsTheLitImageInTheDrawAfterHighlight) {
  EXPECT_EQ(DrawnColour(), NormalColour);
  button.Highlight();
  EXPECT_EQ(DrawnColour(), LitColour);
  button.Highlight();  // lit already: still marks the button dirty
  EXPECT_TRUE(button.dirty);
  EXPECT_EQ(DrawnColour(), LitColour);
  button.Unhighlight();
  EXPECT_TRUE(button.dirty);
  EXPECT_EQ(DrawnColour(), NormalColour);
  // Drawing clears the flag, so the true just before it came from Unhighlight.
  EXPECT_FALSE(button.dirty);
}

TEST_F(ButtonDraw, DrawsAtItsPlaceAndScale) {
  ClearScreen();
  button.Draw(2.0f);  // scaled about the screen origin: (400, 200) to (460, 240)
  EXPECT_EQ(ScreenColour(401, 201), NormalColour);
  EXPECT_EQ(ScreenColour(458, 238), NormalColour);
  EXPECT_EQ(ScreenColour(460, 240), ClearColour);
  EXPECT_EQ(ScreenColour(399, 199), ClearColour);
  // Scale 1 would have drawn here; the position is scaled along with the size.
  EXPECT_EQ(ScreenColour(215, 110), ClearColour);
}

TEST(CommentView, DrawsTheImageItPointsAtOrNothing) {
  REQUIRE_GL();
  Texture comment;
  const Rgba colour{120, 0, 160, 255};
  FillTexture(comment, 50, 10, colour);
  CommentView view;
  EXPECT_EQ(view.kind, ControlKind::CommentView);
  view.x = 300;
  view.y = 50;
  view.depth = -2;

  ClearScreen();
  view.Draw(1.0f);
  EXPECT_EQ(ScreenColour(310, 55), ClearColour);

  // The new image leaves the view not dirty, yet the next draw shows it: dirty does not announce
  // an image change.
  view.SetImage(&comment);
  EXPECT_FALSE(view.dirty);
  ClearScreen();
  view.Draw(1.0f);
  EXPECT_EQ(ScreenColour(300, 50), colour);
  EXPECT_EQ(ScreenColour(349, 59), colour);
  EXPECT_EQ(ScreenColour(350, 60), ClearColour);

  view.SetImage(nullptr);
  ClearScreen();
  view.Draw(1.0f);
  EXPECT_EQ(ScreenColour(310, 55), ClearColour);
}
