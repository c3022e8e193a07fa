// Where a picture of a fixed size goes on a screen of another size: as large as fits with its
// proportions kept, centred, the rest left as bars.
#pragma once

#include <cstdint>

struct PictureFit {
  int32_t x = 0;  // left edge on the screen, in screen pixels
  int32_t y = 0;  // bottom edge, counted up from the screen's bottom
  int32_t width = 0;
  int32_t height = 0;
  // True when every picture pixel covers a square of whole screen pixels (the picture is
  // drawn sharp, by nearest pixel); false when it is scaled smoothly.
  bool sharp = true;
};

// A whole multiple of the picture's size (2, 3, ...) when one fits on the screen: the picture
// stays sharp, with wider bars. Otherwise the largest smooth scale that fits: a screen that
// takes no double-size picture would show a small island with the picture at its own size
// (800 x 600 on 1920 x 1080 fills 56% of the height), and pixels doubled unevenly (some rows
// twice, some once) would distort thin lines and text worse than a smooth scale.
PictureFit FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                      int32_t screenHeight);

// The picture point under a screen point. The screen point counts from the screen's
// upper-left corner (x right, y down), as window systems report the pointer; the picture
// point likewise, in picture units: the picture pixel under the screen pixel, clamped to
// 0..pictureWidth and 0..pictureHeight, so that the pointer on a bar reads as the picture's
// edge (and the far edges can be reached from the bars).
void PicturePointAt(const PictureFit& fit, int32_t pictureWidth, int32_t pictureHeight,
                    int32_t screenHeight, int32_t screenX, int32_t screenY, int32_t& pictureX,
                    int32_t& pictureY);
