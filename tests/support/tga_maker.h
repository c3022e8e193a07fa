// TGA files made byte by byte, for tests of the decoder and of everything that loads images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct TgaShape {
  uint8_t imageType = 2;  // 2 uncompressed, 10 run-length encoded
  uint8_t depth = 32;     // bits per stored pixel
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t colourMapType = 0;
  uint8_t descriptor = 0;  // 0x20: top-left origin
  Bytes id;                // the image ID field
};

// The 18-byte header, the ID field and then pixelData exactly as given.
Bytes MakeTga(const TgaShape& shape, const Bytes& pixelData);

// An uncompressed 32-bit TGA whose stored pixels are the given RGBA pixels (4 bytes each, in
// the decoder's row order: first row first). Decoded with alpha 255 and no key it gives back
// exactly these pixels wherever their alpha is 0 or 255.
Bytes TgaFromRgba(uint16_t width, uint16_t height, const Bytes& rgba);

// An RGBA image whose every pixel differs from the others: R = column, G = row, B = a mix of
// both, A = 255 (for images up to 256 x 256); bigger images repeat.
Bytes DistinctPixels(uint32_t width, uint32_t height);
