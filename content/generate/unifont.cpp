/*
 * Reads a bitmap font into a table indexed by code point and turns UTF-8 text into the code points
 * to look up there. Load must run before Find can return any glyph; a code point without one
 * yields a glyph of width 0.
 */
#include "content/generate/unifont.h"

#include <fstream>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Parses one "XXXX:bitmap" line; false when it is not a glyph line of the BMP.
bool ParseLine(const std::string& line, uint32_t* codepoint, Glyph* glyph) {
  // At most four digits keeps the code point within 0xFFFF, which Load relies on when it indexes
  // its table.
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 4) return false;
  uint32_t cp = 0;
  for (size_t i = 0; i < colon; ++i) {
    int d = HexDigit(line[i]);
    if (d < 0) return false;
    cp = cp * 16 + static_cast<uint32_t>(d);
  }
  std::string bits = line.substr(colon + 1);
  while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
  if (bits.size() != 32 && bits.size() != 64) return false;
  // 32 digits give 2 per row and a width of 8; 64 give 4 and a width of 16.
  int digitsPerRow = static_cast<int>(bits.size()) / 16;
  glyph->width = digitsPerRow * 4;
  for (int row = 0; row < 16; ++row) {
    uint16_t value = 0;
    for (int k = 0; k < digitsPerRow; ++k) {
      int d = HexDigit(bits[row * digitsPerRow + k]);
      if (d < 0) return false;
      value = static_cast<uint16_t>(value * 16 + d);
    }
    glyph->rows[row] = value;
  }
  *codepoint = cp;
  return true;
}

}  // namespace

bool Unifont::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  // Starting from blank glyphs drops those of an earlier Load; if the file does not open, they
  // stay.
  glyphs_.assign(0x10000, Glyph{});
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    uint32_t cp;
    Glyph glyph;
    if (ParseLine(line, &cp, &glyph)) {
      // When a code point appears twice, the later line wins.
      glyphs_[cp] = glyph;
      ++count;
    }
  }
  return count > 0;
}

const Glyph& Unifont::Find(uint32_t codepoint) const {
  // Static, so the returned reference stays valid after the call.
  static const Glyph none;
  if (codepoint >= glyphs_.size()) return none;
  return glyphs_[codepoint];
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    // A sequence cut off by the end of the text is not decoded.
    bool valid = extra > 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) valid = false;
      // Each following byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
      cp = (cp << 6) | (d & 0x3F);
    }
    if (extra > 0 && valid) {
      out.push_back(cp);
      i += extra + 1;
    } else {
      out.push_back(c);
      // Skips just this byte, so valid text right after it is still decoded.
      i += 1;
    }
  }
  return out;
}
