// "font.tga": the viewer's bitmap font, a 256 x 256 grid of 16 x 16 cells, one per byte
// value, byte c in grid row c / 16 (from the top) and column c mod 16. The viewer advances 8
// pixels per character and steps 12 pixels per line, so each glyph keeps to the left 8
// columns of its cell. The ground is black, the transparent key.
//
// Glyphs: printable ASCII and Latin-1 from GNU Unifont, light ice-blue with a dark shadow one
// pixel down and right; '>' (which marks the playing module) in bold amber; byte 1 (which
// marks the other modules) a small steel diamond of our own.
#include "content/generate/draw.h"
#include "content/generate/jobs.h"
#include "content/generate/theme.h"

using namespace theme;

namespace {

const Color GlyphTop = Rgb(244, 249, 255);
const Color GlyphBottom = Rgb(158, 196, 236);
const Color GlyphShadow = Rgb(12, 20, 34);

void PaintGlyph(Canvas& c, int cellX, int cellY, const Glyph& glyph, bool bold, Color top,
                Color bottom) {
  auto ink = [&](int x, int y) { return glyph.Pixel(x, y) || (bold && glyph.Pixel(x - 1, y)); };
  // The shadow first, so the glyph covers it where they meet.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (ink(x, y) && y + 1 < 16) c.Set(cellX + x + 1, cellY + y + 1, GlyphShadow);
    }
  }
  for (int y = 0; y < 16; ++y) {
    Color color = Mix(top, bottom, y / 15.0f);
    for (int x = 0; x < 8; ++x) {
      if (ink(x, y)) c.Set(cellX + x, cellY + y, color);
    }
  }
}

// Byte 1: a diamond four pixels across, centred on the height of the lower-case letters.
void PaintMarker(Canvas& c, int cellX, int cellY) {
  Polygon diamond{{1.5f, 4.5f, 7.5f, 4.5f}, {9.5f, 6.5f, 9.5f, 12.5f}};
  Canvas cell(8, 16, {}, 0);
  FillShape(cell, Box{0, 0, 8, 16}, diamond,
            [](float, float y) { return Mix(Rgb(150, 200, 245), Steel, (y - 6) / 6); });
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (cell.at(x, y).alpha >= 0.5f) c.Set(cellX + x, cellY + y, cell.at(x, y).color);
    }
  }
}

Canvas FontSheet(const Unifont& font) {
  Canvas c(256, 256, {}, 0);
  for (int code = 0; code < 256; ++code) {
    int cellX = (code % 16) * 16, cellY = (code / 16) * 16;
    if (code == 1) {
      PaintMarker(c, cellX, cellY);
    } else if (code == '>') {
      PaintGlyph(c, cellX, cellY, font.Find('>'), true, AmberLight, Amber);
    } else if ((code >= 0x20 && code < 0x7F) || code >= 0xA0) {
      // Latin-1 bytes are the first 256 code points of Unicode.
      PaintGlyph(c, cellX, cellY, font.Find(static_cast<uint32_t>(code)), false, GlyphTop,
                 GlyphBottom);
    }
  }
  return c;
}

}  // namespace

std::vector<Job> FontJobs() {
  return {Job{"font.tga", 0.1f, [](const Context& ctx) {
                return std::vector<Output>{MakeTga(Archive::Interface, "font.tga",
                                                   FontSheet(ctx.font), Keying::Black,
                                                   {TgaType::Rle, 24})};
              }}};
}
