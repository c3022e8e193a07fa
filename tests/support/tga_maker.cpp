/*
 * Assembles TGA files in memory: TgaFromRgba reorders the pixels and has MakeTga put the header in
 * front, while DistinctPixels supplies RGBA input in the same layout.
 */
#include "tests/support/tga_maker.h"

Bytes MakeTga(const TgaShape& shape, const Bytes& pixelData) {
  Bytes file(18, 0);
  file[0] = static_cast<uint8_t>(shape.id.size());
  file[1] = shape.colourMapType;
  file[2] = shape.imageType;
  // Sizes are stored low byte first: a width of 300 (0x012C) becomes 0x2C, 0x01.
  file[12] = static_cast<uint8_t>(shape.width);
  file[13] = static_cast<uint8_t>(shape.width >> 8);
  file[14] = static_cast<uint8_t>(shape.height);
  file[15] = static_cast<uint8_t>(shape.height >> 8);
  file[16] = shape.depth;
  file[17] = shape.descriptor;
  file.insert(file.end(), shape.id.begin(), shape.id.end());
  file.insert(file.end(), pixelData.begin(), pixelData.end());
  return file;
}

Bytes TgaFromRgba(uint16_t width, uint16_t height, const Bytes& rgba) {
  Bytes stored;
  // The bound skips an incomplete pixel at the end and is written as a sum because size() - 3
  // would wrap on an empty vector.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // TGA stores blue, green, red, alpha.
    stored.insert(stored.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
  }
  TgaShape shape;
  shape.width = width;
  shape.height = height;
  return MakeTga(shape, stored);
}

Bytes DistinctPixels(uint32_t width, uint32_t height) {
  Bytes rgba;
  rgba.reserve(size_t{width} * height * 4);
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t column = 0; column < width; ++column) {
      // The casts keep the low 8 bits: column 10, row 20 gives 70 + 260 + 1 = 331, stored as 75.
      rgba.insert(rgba.end(), {static_cast<uint8_t>(column), static_cast<uint8_t>(row),
                               static_cast<uint8_t>(column * 7 + row * 13 + 1), 255});
    }
  }
  return rgba;
}
