// Drawing text with Unifont glyphs: plain 8 x 16 text for labels and pages, and the same
// glyphs enlarged with smoothed edges for titles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/generate/canvas.h"
#include "content/generate/unifont.h"

struct TextStyle {
  Color top = {1, 1, 1};     // colour at the top of the glyph cell
  Color bottom = {1, 1, 1};  // colour at its bottom (a vertical gradient)
  int scale = 1;             // 1 draws the bitmap as it is; more enlarges it smoothly
  bool bold = false;         // doubles every stroke one pixel (one scaled pixel) to the right
  bool shadow = false;       // a copy one pixel down and right in `shadowColor`, below the text
  Color shadowColor = {0.02f, 0.03f, 0.05f};
};

// Width in pixels of the text as DrawText draws it (advance 8 or 16 per glyph, times scale,
// plus one scaled pixel when bold).
int TextWidth(const Unifont& font, std::string_view text, const TextStyle& style);
// Draws the text with the top-left corner of its first 16-pixel cell at (x, y).
void DrawText(Canvas& canvas, const Unifont& font, int x, int y, std::string_view text,
              const TextStyle& style);
// Draws the text centred horizontally on cx.
void DrawTextCentred(Canvas& canvas, const Unifont& font, int cx, int y, std::string_view text,
                     const TextStyle& style);

// Breaks text into lines of at most `columns` cells (a wide glyph takes two), at spaces where
// it can; words longer than a line are cut.
std::vector<std::string> WrapText(const Unifont& font, std::string_view text, int columns);
