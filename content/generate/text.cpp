/*
 * Measures, draws and wraps strings of bitmap glyphs. Text is decoded to codepoints, each is
 * looked up in the font, and a pen position moves right by the glyph's width. Scale 1 copies the
 * bitmap, while larger scales sample an interpolated version of it. Measuring and drawing must
 * keep the same advances, or centred text would sit off its centre.
 */
#include "content/generate/text.h"

#include <algorithm>
#include <cmath>

namespace {

// The glyph's pixel, made bold by also taking its left neighbour.
bool Ink(const Glyph& glyph, int x, int y, bool bold) {
  return glyph.Pixel(x, y) || (bold && glyph.Pixel(x - 1, y));
}

int InkWidth(const Glyph& glyph, bool bold) {
  // Bold ink reaches one column past the glyph, so loops must run that far or the last stroke
  // stays thin.
  return glyph.width + (bold ? 1 : 0);
}

// Bilinear value of the ink field at glyph coordinates (pixel centres at +0.5).
float InkField(const Glyph& glyph, float gx, float gy, bool bold) {
  float fx = gx - 0.5f, fy = gy - 0.5f;
  // Floor rather than a plain cast: at scale 4 the first sample has fx = -0.375, which needs x0 =
  // -1 and tx = 0.625, where truncation would give a negative weight.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto v = [&](int x, int y) { return Ink(glyph, x, y, bold) ? 1.0f : 0.0f; };
  float top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
  float bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Draws one glyph cell with its top-left corner at (x, y) in colour `flat` when given,
// otherwise in the style's gradient.
void DrawGlyph(Canvas& canvas, const Glyph& glyph, int x, int y, const TextStyle& style,
               const Color* flat) {
  const int s = style.scale;
  const int cellHeight = 16 * s;
  auto colorAt = [&](int row) {
    // Dividing by the last row's index makes that row exactly `bottom`.
    return flat ? *flat : Mix(style.top, style.bottom, row / static_cast<float>(cellHeight - 1));
  };
  if (s == 1) {
    for (int gy = 0; gy < 16; ++gy) {
      for (int gx = 0; gx < InkWidth(glyph, style.bold); ++gx) {
        if (Ink(glyph, gx, gy, style.bold)) canvas.Blend(x + gx, y + gy, colorAt(gy), 1);
      }
    }
    return;
  }
  // Enlarged: sample the ink field and sharpen it into smooth, rounded strokes.
  const float edge = 0.25f;
  for (int v = 0; v < cellHeight; ++v) {
    for (int u = 0; u < InkWidth(glyph, style.bold) * s; ++u) {
      float field = InkField(glyph, (u + 0.5f) / s, (v + 0.5f) / s, style.bold);
      // Cover rises from 0 at a field of 0.25 to 1 at 0.75, so the stroke's edge lies where the
      // field is one half.
      float cover = SmoothStep(0.5f - edge, 0.5f + edge, field);
      if (cover > 0) canvas.Blend(x + u, y + v, colorAt(v), cover);
    }
  }
}

void DrawRun(Canvas& canvas, const Unifont& font, int x, int y,
             const std::vector<uint32_t>& codepoints, const TextStyle& style, const Color* flat) {
  for (uint32_t cp : codepoints) {
    const Glyph& glyph = font.Find(cp);
    if (glyph.width == 0) {
      // A glyph of zero width draws nothing but still advances 8 pixels, as TextWidth counts it.
      x += 8 * style.scale;
      continue;
    }
    DrawGlyph(canvas, glyph, x, y, style, flat);
    x += glyph.width * style.scale;
  }
}

}  // namespace

int TextWidth(const Unifont& font, std::string_view text, const TextStyle& style) {
  int width = 0;
  for (uint32_t cp : DecodeUtf8(text)) {
    int w = font.Find(cp).width;
    width += (w == 0 ? 8 : w) * style.scale;
  }
  // Added once, because the overhang of earlier glyphs falls inside the next cell: two 8-pixel
  // glyphs at scale 2 give 32 + 2 = 34.
  if (style.bold && width > 0) width += style.scale;
  return width;
}

void DrawText(Canvas& canvas, const Unifont& font, int x, int y, std::string_view text,
              const TextStyle& style) {
  std::vector<uint32_t> codepoints = DecodeUtf8(text);
  if (style.shadow) {
    // At scale 1 the halved offset would be 0 and the text would hide its shadow.
    int offset = std::max(1, style.scale / 2);
    DrawRun(canvas, font, x + offset, y + offset, codepoints, style, &style.shadowColor);
  }
  DrawRun(canvas, font, x, y, codepoints, style, nullptr);
}

void DrawTextCentred(Canvas& canvas, const Unifont& font, int cx, int y, std::string_view text,
                     const TextStyle& style) {
  DrawText(canvas, font, cx - TextWidth(font, text, style) / 2, y, text, style);
}

std::vector<std::string> WrapText(const Unifont& font, std::string_view text, int columns) {
  // Work on words (runs without spaces) with their widths in cells.
  std::vector<std::string> lines;
  std::string line;
  int used = 0;
  auto cells = [&](std::string_view word) {
    int n = 0;
    for (uint32_t cp : DecodeUtf8(word)) n += font.Find(cp).width == 16 ? 2 : 1;
    return n;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(i, end - i));
    i = end;
    int w = cells(word);
    // The 1 is the joining space: with 10 columns and 6 used, a 3-cell word fits and a 4-cell word
    // starts a new line.
    if (used > 0 && used + 1 + w > columns) {
      lines.push_back(line);
      line.clear();
      used = 0;
    }
    if (used > 0) {
      line += ' ';
      ++used;
    }
    // A word longer than a whole line is cut into pieces of `columns` bytes.
    while (w > columns && used == 0) {
      lines.push_back(word.substr(0, columns));
      word = word.substr(columns);
      w = cells(word);
    }
    // The word now fits; what remains of a cut one starts a line that later words may share.
    line += word;
    used += w;
  }
  // Empty or all-space text still yields one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}
