// Where the page shows the picture: the canvas's drawing buffer is the picture itself, at its
// own size, and the page scales the canvas to fit its window with the proportions kept.
#pragma once

#include <cstdint>

#include "platform/picture_fit.h"

// The fit of the picture in the page's window, in the window's device pixels, as last laid
// out; the window's height in device pixels in windowHeight.
PictureFit CanvasFit(int32_t& windowHeight);
// Device pixels per CSS pixel.
double PixelRatio();
