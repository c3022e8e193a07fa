// Glyphs from GNU Unifont's ".hex" file: one line per code point, "XXXX:" and then the
// bitmap in hexadecimal, 32 digits for an 8 x 16 glyph or 64 for a 16 x 16 one, row by row
// from the top, the leftmost pixel in the highest bit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Glyph {
  int width = 0;  // 8 or 16; 0 when the font has no glyph for the code point
  uint16_t rows[16] = {};

  // True when the pixel at column x, row y (from the top) is set.
  bool Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= 16) return false;
    return (rows[y] >> (width - 1 - x)) & 1;
  }
};

class Unifont {
 public:
  // Reads the glyphs of the Basic Multilingual Plane; false when the file cannot be read.
  bool Load(const std::string& path);
  const Glyph& Find(uint32_t codepoint) const;

 private:
  std::vector<Glyph> glyphs_;
};

// Splits UTF-8 text into code points (invalid bytes stand for themselves, as Latin-1).
std::vector<uint32_t> DecodeUtf8(std::string_view text);
