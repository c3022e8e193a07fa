// The one primitive every image and glyph is drawn with.
#pragma once

#include <cstdint>

// One immediate-mode quad with its lower-left corner at (x, y), all vertices at z = depth;
// each vertex is given as texture coordinate (s0..s1 across, t0..t1 up) and then position.
void TexturedQuad(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, float s0,
                  float t0, float s1, float t1);
