#include "ui/scroll_image.h"

#include "archive/extract.h"

ScrollImage::ScrollImage(const char* file)
    : Control(ControlKind::ScrollImage), image(std::make_unique<ViewTexture>()) {
  LoadTexture(*image, CurrentArchive, file, PixelRule{.colourKey = true});
  // The view follows the control's size, still 0 x 0 here: the screen sets the rectangle
  // afterwards and the next draw refreshes the view.
  Refresh();
  dirty = true;
}

void ScrollImage::Refresh() {
  image->viewWidth = static_cast<float>(width);
  image->viewHeight = static_cast<float>(height);
  image->viewX = 0;
  image->viewY = static_cast<float>(scroll);
  dirty = false;
}

void ScrollImage::Draw(float scale) {
  if (dirty) Refresh();
  DrawTextureRegion(*image, x, y, depth, scale);
}

void ScrollImage::Scroll(int32_t delta) {
  const int64_t next = int64_t{scroll} + delta;
  if (next < 0 || height + next > image->height) return;
  scroll = static_cast<int32_t>(next);
  dirty = true;
}
