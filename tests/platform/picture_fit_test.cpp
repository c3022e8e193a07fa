// Where the 800 x 600 picture goes on screens of other sizes, and which picture point lies
// under a screen point.
#include "platform/picture_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFit, WholeMultiplesWhenTheyFitSmoothOtherwise) {
  struct Case {
    int32_t screenWidth, screenHeight;
    PictureFit fit;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600, true}},
      {1024, 768, {0, 0, 1024, 768, false}},      // 1.28: smooth, filling the screen
      {1920, 1080, {240, 0, 1440, 1080, false}},  // 2x is 1200 high: 1.8x smooth
      {1600, 1200, {0, 0, 1600, 1200, true}},
      {2560, 1440, {480, 120, 1600, 1200, true}},  // 2.4: 2x sharp with bars
      {3840, 2160, {720, 180, 2400, 1800, true}},  // 3.6: 3x sharp
      {1280, 600, {240, 0, 800, 600, true}},       // the height fits exactly: 1x
      {800, 1000, {0, 200, 800, 600, true}},
      {640, 480, {0, 0, 640, 480, false}},  // smaller than the picture: 0.8x smooth
      {0, 600, {0, 0, 0, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << " x " << c.screenHeight);
    PictureFit fit = FitPicture(800, 600, c.screenWidth, c.screenHeight);
    EXPECT_EQ(fit.x, c.fit.x);
    EXPECT_EQ(fit.y, c.fit.y);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
    EXPECT_EQ(fit.sharp, c.fit.sharp);
  }
}

TEST(PictureFit, ThePicturePointUnderAScreenPoint) {
  struct Case {
    int32_t screenWidth, screenHeight, screenX, screenY;
    int32_t pictureX, pictureY;
  };
  const Case cases[] = {
      {800, 600, 0, 0, 0, 0},
      {800, 600, 799, 599, 799, 599},
      {1920, 1080, 240, 0, 0, 0},
      {1920, 1080, 852, 576, 340, 320},
      {1920, 1080, 1679, 1079, 799, 599},
      {1920, 1080, 100, 500, 0, 277},  // on the left bar: the left edge
      {1920, 1080, 1900, 5, 800, 2},   // on the right bar: the right edge, reachable only there
      {2560, 1440, 480, 120, 0, 0},
      {2560, 1440, 481, 121, 0, 0},
      {2560, 1440, 482, 122, 1, 1},
      {2560, 1440, 2000, 1400, 760, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << " x " << c.screenHeight << " at "
                                      << c.screenX << ", " << c.screenY);
    PictureFit fit = FitPicture(800, 600, c.screenWidth, c.screenHeight);
    int32_t x = -1;
    int32_t y = -1;
    PicturePointAt(fit, 800, 600, c.screenHeight, c.screenX, c.screenY, x, y);
    EXPECT_EQ(x, c.pictureX);
    EXPECT_EQ(y, c.pictureY);
  }
}

}  // namespace
