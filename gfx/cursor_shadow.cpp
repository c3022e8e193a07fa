// Cursor shadow from the shadow image.
#include "gfx/cursor_shadow.h"

#include <cstdlib>

void BuildCursorShadow(Texture& shadow, const char* archive) {
  LoadTexture(shadow, archive, entries::CursorShadow);
  TurnIntoShadow(shadow);
}

void TurnIntoShadow(Texture& texture) {
  uint8_t* block = ReadBackTexture(texture);
  if (block == nullptr) return;
  size_t pixelCount = size_t{texture.width} * texture.height;
  for (size_t i = 0; i < pixelCount; ++i) ShadowPixel(block + i * 4);
  ReplaceTexture(texture, texture.width, texture.height, block);
  std::free(block);
}

// The colour bytes are read as signed 8-bit values (128..255 as -128..-1), summed and divided
// by 3 toward zero; the alpha is 255 minus the low 8 bits of that quotient. A grey pixel of
// level v thus gets alpha 255 - v exactly: black is opaque, white clear. Colours whose bytes
// lie on both sides of 128 do not follow the plain average: (200, 0, 0) gives 17.
void ShadowPixel(uint8_t* rgba) {
  int sum =
      static_cast<int8_t>(rgba[0]) + static_cast<int8_t>(rgba[1]) + static_cast<int8_t>(rgba[2]);
  int quotient = sum / 3;
  rgba[0] = 0;
  rgba[1] = 0;
  rgba[2] = 0;
  rgba[3] = static_cast<uint8_t>(255 - static_cast<uint8_t>(quotient));
}
