// Writes TGA files of the two kinds the viewer reads: true-colour, 24 or 32 bits a pixel,
// uncompressed (image type 2) or run-length encoded (image type 10).
//
// Format notes. An 18-byte little-endian header: ID length (0 here), colour-map type (0),
// image type, five colour-map bytes (0), x and y origin (0), width, height, pixel depth and
// the image descriptor (its low four bits count the alpha bits: 8 for 32-bit pixels, 0 for
// 24; bit 5 clear means the first stored row is the bottom row). Pixels are stored B, G, R
// (and A). In type 10 the pixel data is a string of packets: a header byte whose low seven
// bits hold count - 1 (1 to 128 pixels); with its top bit set one pixel follows that repeats
// count times, with it clear count literal pixels follow. Packets here never cross a row end,
// as the format asks, although the viewer's decoder would carry them over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An image ready to store: 8-bit R, G, B, A per pixel, rows from the top down.
struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

enum class TgaType { Raw = 2, Rle = 10 };

struct TgaFormat {
  TgaType type = TgaType::Raw;
  int depth = 24;  // 24 or 32
};

std::vector<uint8_t> EncodeTga(const Image8& image, TgaFormat format);
