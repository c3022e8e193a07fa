/*
 * Converts a float canvas into 8-bit RGBA in one pass. Each pixel is first judged painted or not
 * by the keying mode, and only painted ones have their colour rounded.
 */
#include "content/generate/quantize.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t To8(float v) {
  // Clamping first keeps the rounded result within 0 to 255, so the cast cannot wrap; 0.5 becomes
  // 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Image8 Quantize(const Canvas& canvas, Keying keying) {
  Image8 image;
  image.width = canvas.width();
  image.height = canvas.height();
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x, out += 4) {
      const Pixel& p = canvas.at(x, y);
      bool painted = keying == Keying::None || p.alpha >= 0.5f;
      if (!painted) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      out[0] = To8(p.color.r);
      out[1] = To8(p.color.g);
      out[2] = To8(p.color.b);
      out[3] = 255;
      // Tests the rounded bytes because a colour of 0.001 is not zero yet still rounds to 0.
      if (keying == Keying::Black && out[0] == 0 && out[1] == 0 && out[2] == 0) {
        out[0] = out[1] = out[2] = 1;
      }
    }
  }
  return image;
}
