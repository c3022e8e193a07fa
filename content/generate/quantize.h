// Turns a painted canvas into 8-bit pixels for storage, by how the viewer will load it.
#pragma once

#include "content/generate/canvas.h"
#include "content/generate/tga_writer.h"

enum class Keying {
  // Loaded without a colour key: every pixel shows, black included.
  None,
  // Loaded with black as the transparent key: pixels without paint (alpha below one half)
  // become exact black, and painted pixels that would round to black are lifted to
  // (1, 1, 1) so that they stay visible.
  Black,
  // Loaded without a key from a 32-bit file: pixels without paint get stored alpha 0, which
  // the viewer turns transparent; painted ones alpha 255.
  Alpha,
};

Image8 Quantize(const Canvas& canvas, Keying keying);
