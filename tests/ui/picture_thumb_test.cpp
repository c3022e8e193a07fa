#include "ui/picture_thumb.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/extract.h"
#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"

namespace {
constexpr Rgba ThumbColour{200, 200, 200, 255};
constexpr Rgba LowerLeft{250, 0, 0, 255}, LowerRight{0, 250, 0, 255};
constexpr Rgba UpperLeft{0, 0, 250, 255}, UpperRight{250, 250, 0, 255};

// A picture whose four quadrants have colours of their own.
std::vector<uint8_t> Quadrants(uint32_t width, uint32_t height) {
  std::vector<uint8_t> pixels;
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t col = 0; col < width; ++col) {
      const bool right = col >= width / 2, upper = row >= height / 2;
      const Rgba& colour =
          upper ? (right ? UpperRight : UpperLeft) : (right ? LowerRight : LowerLeft);
      pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
  }
  return pixels;
}

// A thumbnail of 60 x 40 at (100, 100) for a picture of width x height, centred.
struct ThumbDraw : testing::Test {
  PictureThumb thumb{"missing_tn.tga", "missing.tga"};
  void Load(uint32_t width, uint32_t height) {
    FillTexture(thumb.thumbnail, 60, 40, ThumbColour);
    UploadImage(thumb.picture, width, height, Quadrants(width, height));
    thumb.CentrePicture();
    thumb.x = 100;
    thumb.y = 100;
    thumb.depth = -2;
  }
};
}  // namespace

// The thumbnail comes from the interface archive and the picture from the pack archive; the
// interface archive is selected again afterwards. Missing images leave a 0 x 0 control.
TEST(PictureThumb, LoadsFromBothArchivesAndSelectsTheInterfaceAgain) {
  SelectArchive(1);
  PictureThumb thumb("missing_tn.tga", "missing.tga");
  EXPECT_STREQ(CurrentArchive, InterfaceArchiveName);
  EXPECT_EQ(thumb.kind, ControlKind::PictureThumb);
  EXPECT_FALSE(thumb.open);
  EXPECT_TRUE(thumb.dirty);
  EXPECT_EQ(thumb.width, 0u);
  EXPECT_EQ(thumb.offsetX, 0);
}

TEST(PictureThumb, OffsetsCentreThePicture) {
  struct Case {
    uint32_t width, height;
    int32_t offsetX, offsetY;
  } cases[] = {{640, 480, -320, -240}, {641, 481, -320, -240}, {1, 1, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    PictureThumb thumb("missing_tn.tga", "missing.tga");
    thumb.picture.width = c.width;
    thumb.picture.height = c.height;
    thumb.CentrePicture();
    EXPECT_EQ(thumb.offsetX, c.offsetX) << c.width;
    EXPECT_EQ(thumb.offsetY, c.offsetY) << c.height;
  }
}

TEST_F(ThumbDraw, ClosedDrawsTheThumbnailInItsPlace) {
  REQUIRE_GL();
  Load(640, 480);
  ClearScreen();
  thumb.Draw(1.0f);
  EXPECT_EQ(ScreenColour(100, 100), ThumbColour);
  EXPECT_EQ(ScreenColour(159, 139), ThumbColour);
  EXPECT_EQ(ScreenColour(160, 140), ClearColour);
  EXPECT_EQ(ScreenColour(400, 300), ClearColour);
}

// Opened at scale 1, a 640 x 480 picture covers (80, 60) to (720, 540), after the screen was
// cleared of what was drawn before.
TEST_F(ThumbDraw, OpenAtScaleOneCoversTheCentre) {
  REQUIRE_GL();
  Load(640, 480);
  Texture earlier;
  FillTexture(earlier, 800, 600, {90, 0, 90, 255});
  DrawTexture(earlier, 0, 0, -1, 1.0f);
  thumb.Open();
  thumb.Draw(1.0f);
  EXPECT_EQ(ScreenColour(80, 60), LowerLeft);
  EXPECT_EQ(ScreenColour(719, 60), LowerRight);
  EXPECT_EQ(ScreenColour(80, 539), UpperLeft);
  EXPECT_EQ(ScreenColour(719, 539), UpperRight);
  EXPECT_EQ(ScreenColour(79, 59), ClearColour);
  EXPECT_EQ(ScreenColour(720, 540), ClearColour);
  EXPECT_EQ(ScreenColour(10, 10), ClearColour);  // the earlier drawing is gone

  thumb.Close();
  EXPECT_EQ(thumb.offsetX, -320);
  ClearScreen();
  thumb.Draw(1.0f);
  EXPECT_EQ(ScreenColour(400, 300), ClearColour);
  EXPECT_EQ(ScreenColour(100, 100), ThumbColour);
}

// At scale 2 the same picture is placed at (-120, -90) before scaling: it covers (-240, -180)
// to (1040, 780), the whole screen, with its centre on the screen's centre. With both offsets
// 0 its bottom-left corner lies on the screen's centre.
TEST_F(ThumbDraw, OpenAtScaleTwoScalesAboutTheScreenCentre) {
  REQUIRE_GL();
  Load(640, 480);
  thumb.Open();
  thumb.Draw(2.0f);
  EXPECT_EQ(ScreenColour(0, 0), LowerLeft);
  EXPECT_EQ(ScreenColour(397, 297), LowerLeft);
  EXPECT_EQ(ScreenColour(402, 297), LowerRight);
  EXPECT_EQ(ScreenColour(397, 302), UpperLeft);
  EXPECT_EQ(ScreenColour(799, 599), UpperRight);

  thumb.offsetX = 0;
  thumb.offsetY = 0;
  thumb.Draw(2.0f);
  EXPECT_EQ(ScreenColour(399, 299), ClearColour);
  EXPECT_EQ(ScreenColour(401, 301), LowerLeft);
  EXPECT_EQ(ScreenColour(799, 599), LowerLeft);  // the picture's lower-left quadrant is 640 wide
}

// A scale that divides the screen into no representable position draws nothing but the clear.
TEST_F(ThumbDraw, OpenAtScaleZeroOnlyClears) {
  REQUIRE_GL();
  Load(640, 480);
  thumb.Open();
  DrawTexture(thumb.thumbnail, 0, 0, -1, 1.0f);
  thumb.Draw(0.0f);
  EXPECT_EQ(ScreenColour(10, 10), ClearColour);
  EXPECT_EQ(ScreenColour(400, 300), ClearColour);
}
