#include "platform/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

PictureFit FitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                      int32_t screenHeight) {
  PictureFit fit;
  if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
    return fit;
  }
  int32_t multiple = std::min(screenWidth / pictureWidth, screenHeight / pictureHeight);
  if (multiple >= 2 || (screenWidth == pictureWidth && screenHeight >= pictureHeight) ||
      (screenHeight == pictureHeight && screenWidth >= pictureWidth)) {
    multiple = std::max(multiple, 1);
    fit.width = pictureWidth * multiple;
    fit.height = pictureHeight * multiple;
    fit.sharp = true;
  } else {
    // The side that fills the screen sets the scale; the other side follows it, rounded.
    double scale =
        std::min(double(screenWidth) / pictureWidth, double(screenHeight) / pictureHeight);
    fit.width = std::min(screenWidth, int32_t(std::lround(pictureWidth * scale)));
    fit.height = std::min(screenHeight, int32_t(std::lround(pictureHeight * scale)));
    fit.sharp = fit.width == pictureWidth && fit.height == pictureHeight;
  }
  fit.x = (screenWidth - fit.width) / 2;
  fit.y = (screenHeight - fit.height) / 2;
  return fit;
}

void PicturePointAt(const PictureFit& fit, int32_t pictureWidth, int32_t pictureHeight,
                    int32_t screenHeight, int32_t screenX, int32_t screenY, int32_t& pictureX,
                    int32_t& pictureY) {
  if (fit.width <= 0 || fit.height <= 0) {
    pictureX = 0;
    pictureY = 0;
    return;
  }
  // The picture pixel that covers the screen pixel; at a whole multiple, every screen pixel
  // of a picture pixel's square gives that picture pixel.
  int32_t top = screenHeight - (fit.y + fit.height);  // the picture's top edge, from the top
  int64_t x = std::max<int64_t>(0, int64_t{screenX} - fit.x) * pictureWidth / fit.width;
  int64_t y = std::max<int64_t>(0, int64_t{screenY} - top) * pictureHeight / fit.height;
  pictureX = static_cast<int32_t>(std::min<int64_t>(x, pictureWidth));
  pictureY = static_cast<int32_t>(std::min<int64_t>(y, pictureHeight));
}
