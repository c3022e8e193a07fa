/*
 * Builds one-colour RGBA images for textures and reads pixels back; both kinds of upload end in
 * ReplaceTexture.
 */
#include "tests/ui/ui_draw.h"

#include <cstddef>

#include "tests/support/gl_context.h"

void FillTexture(Texture& texture, uint32_t width, uint32_t height, Rgba colour) {
  // Where size_t has 64 bits, widening first keeps the product from wrapping at 32.
  std::vector<uint8_t> pixels(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) pixels[i + c] = colour[c];
  }
  UploadImage(texture, width, height, pixels);
}

void UploadImage(Texture& texture, uint32_t width, uint32_t height,
                 const std::vector<uint8_t>& pixels) {
  ReplaceTexture(texture, width, height, pixels.data());
}

Rgba ScreenColour(int x, int y) {
  Rgba pixel = ReadPixel(x, y);
  pixel[3] = 255;
  return pixel;
}
