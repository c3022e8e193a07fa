/*
 * Loads a button's two images and draws one of them. Highlight and Unhighlight only record the
 * state; the next Draw sees dirty and lets Refresh switch the image.
 */
#include "ui/image_button.h"

#include "archive/extract.h"

ImageButton::ImageButton(const char* highlightFile, const char* normalFile, uint8_t alpha)
    : Control(ControlKind::ImageButton) {
  // Colour key on with black as the key: the black ground of a button image is transparent.
  LoadTexture(highlightImage, CurrentArchive, highlightFile,
              PixelRule{.alpha = alpha, .colourKey = true});
  LoadTexture(normalImage, CurrentArchive, normalFile,
              PixelRule{.alpha = alpha, .colourKey = true});
  // Points into this object, which holds because Control cannot be copied.
  currentImage = &normalImage;
  depth = -1;
  dirty = true;
  highlighted = false;
}

void ImageButton::Refresh() {
  currentImage = highlighted ? &highlightImage : &normalImage;
  dirty = false;
}

void ImageButton::Draw(float scale) {
  if (dirty) Refresh();
  DrawTexture(*currentImage, x, y, depth, scale);
}

void ImageButton::Highlight() {
  highlighted = true;
  dirty = true;
}

void ImageButton::Unhighlight() {
  highlighted = false;
  dirty = true;
}
