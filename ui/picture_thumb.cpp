#include "ui/picture_thumb.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "archive/extract.h"
#include "contract/layout.h"

namespace {
// Truncates toward zero; false when the value is no 32-bit integer (a zero or tiny scale
// divides the screen size into infinity).
bool TruncateToInt32(double value, int32_t* result) {
  value = std::trunc(value);
  if (!(value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())) {
    return false;
  }
  *result = static_cast<int32_t>(value);
  return true;
}
}  // namespace

PictureThumb::PictureThumb(const char* thumbnailFile, const char* pictureFile)
    : Control(ControlKind::PictureThumb) {
  SelectArchive(0);
  LoadThumbnail(thumbnailFile);
  SelectArchive(1);
  LoadPicture(pictureFile);
  SelectArchive(0);
  CentrePicture();
}

void PictureThumb::LoadThumbnail(const char* file) {
  LoadTexture(thumbnail, CurrentArchive, file, PixelRule{});
  width = thumbnail.width;
  height = thumbnail.height;
  dirty = true;
}

void PictureThumb::LoadPicture(const char* file) {
  picture.drawnScaled = true;  // zoomed in the gallery
  LoadTexture(picture, CurrentArchive, file, PixelRule{});
  dirty = true;
}

void PictureThumb::CentrePicture() {
  offsetX = -static_cast<int32_t>(picture.width / 2);
  offsetY = -static_cast<int32_t>(picture.height / 2);
}

// DrawTexture scales positions about the screen origin as well as sizes, so the position is
// given in scaled-down units: the screen centre divided by the scale, plus the offsets.
void PictureThumb::Draw(float scale) {
  if (dirty) Refresh();
  if (!open) {
    DrawTexture(thumbnail, x, y, depth, scale);
    return;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const double factor = scale;
  int32_t px = 0, py = 0;
  if (!TruncateToInt32(ScreenWidth / (2 * factor) + offsetX, &px) ||
      !TruncateToInt32(ScreenHeight / (2 * factor) + offsetY, &py)) {
    return;
  }
  DrawTexture(picture, px, py, depth, scale);
}

void PictureThumb::Open() {
  open = true;
  dirty = true;
}

void PictureThumb::Close() {
  open = false;
  dirty = true;
}
