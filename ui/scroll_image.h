// A window of the control's size onto a taller image (a long text drawn in advance). The
// window starts at the image's top and moves down and up one row at a time, never past an
// edge of the image.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/texture.h"
#include "ui/control.h"

struct ScrollImage : Control {
  int32_t scroll = 0;                  // rows between the image's top row and the window's
  std::unique_ptr<ViewTexture> image;  // the tall image and its view rectangle

  // Loads the image from the current archive with black keyed out; the window at the top.
  explicit ScrollImage(const char* file);

  // Sets the view rectangle to the control's size, `scroll` rows below the image's top.
  void Refresh() override;
  // Draws the image rows scroll to scroll + height - 1 (from the top), columns 0 to width - 1.
  void Draw(float scale) override;

  // Moves the window delta rows down the image (up for a negative delta). Refused, leaving
  // everything as it was, when the window would leave the image.
  void Scroll(int32_t delta);
};
