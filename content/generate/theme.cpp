/*
 * Draws the pieces of the look straight onto a canvas the caller passes in: backdrop, panel, well,
 * title, screws and button face. Shapes such as RoundBox and Disc say where to paint, and a paint
 * function of (x, y), usually from Flat or Vertical, says in which colour. The backdrop overwrites
 * its canvas while the other pieces go over what is already there, so a screen is built from the
 * back to the front: backdrop, panels, wells, then titles.
 */
#include "content/generate/theme.h"

#include <algorithm>
#include <cmath>

#include "content/generate/draw.h"
#include "content/generate/noise.h"
#include "content/generate/text.h"

using namespace theme;

namespace {

// Clamping makes the result 0 up to e0 and 1 from e1 on, and the cubic levels off at both ends, so
// clouds fade in without a visible border. The edges must differ, or the division fails.
float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Takes two unused coordinates so that a plain colour fits where a paint function is expected.
auto Flat(Color c) {
  return [c](float, float) { return c; };
}

// A vertical gradient between two rows, as a paint function.
auto Vertical(Color top, Color bottom, float y0, float y1) {
  // Captures by value, since the returned function outlives these parameters. Rows outside y0 to
  // y1 keep the end colours; y0 and y1 must differ.
  return
      [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}

// Colour of polished metal lit from above, by the height t (0 top, 1 bottom) in a glyph row.
Color Metal(float t) {
  // Each stretch starts with the colour the last one ended on, so there is no step. The narrow one
  // from 0.5 to 0.56 is the sharp dark horizon that makes the letters look like metal.
  if (t < 0.5f) return Mix(Rgb(248, 252, 255), Rgb(150, 196, 236), t / 0.5f);
  if (t < 0.56f) return Mix(Rgb(150, 196, 236), Rgb(52, 96, 150), (t - 0.5f) / 0.06f);
  return Mix(Rgb(52, 96, 150), Rgb(176, 214, 246), (t - 0.56f) / 0.44f);
}

}  // namespace

Rect FromScreen(int x, int y, int w, int h) {
  // The top edge lies y + h above the screen's bottom: y = 20 and h = 30 give image row 550, and
  // the rectangle covers rows 550 to 579.
  return {x, 600 - y - h, w, h};
}

Rect Grow(Rect r, int margin) {
  // The size changes by twice the margin because both sides move; a negative margin shrinks the
  // rectangle.
  return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

void PaintBackdrop(Canvas& canvas, uint32_t seed) {
  const int w = canvas.width(), h = canvas.height();
  for (int y = 0; y < h; ++y) {
    float t = y / static_cast<float>(h - 1);
    Color base = Mix(SkyTop, SkyBottom, t);
    for (int x = 0; x < w; ++x) {
      // Two layers of cloud: a broad blue-violet one and a finer teal one.
      float n1 = Fbm(x / 300.0f, y / 300.0f, 5, seed);
      // The shifted coordinates and the other seed keep this layer from repeating the shapes of
      // the first.
      float n2 = Fbm(x / 140.0f + 7, y / 140.0f - 3, 4, seed + 99);
      float violet = SmoothStep(-0.05f, 0.55f, n1) * 0.10f;
      // Taking 40% of the broad noise makes the teal tend to gather where the violet clouds are.
      // The last factors cap the tints at 10% and 7%, so the sky stays dark.
      float teal = SmoothStep(0.1f, 0.6f, n2 * 0.6f + n1 * 0.4f) * 0.07f;
      Color c = Add(base, Add(Scale(Rgb(90, 80, 190), violet), Scale(Rgb(40, 150, 170), teal)));
      // Set replaces the pixel, so anything painted earlier is lost; the backdrop has to come
      // first.
      canvas.Set(x, y, c);
    }
  }
  // Stars: most faint, a few bright ones with a small cross of light.
  Random random(seed * 7 + 1);
  // One star for every 700 pixels, so 685 on an 800 x 600 canvas. Each takes its random numbers in
  // a fixed order; an extra draw would change all the stars after it.
  int count = w * h / 700;
  for (int i = 0; i < count; ++i) {
    int x = static_cast<int>(random.Uniform() * w), y = static_cast<int>(random.Uniform() * h);
    float b = random.Uniform();
    // Cubing pushes most stars towards the faint end: a draw of 0.5 gives about 0.26, and only
    // draws above about 0.86 pass the 0.7 needed for a cross.
    b = 0.15f + 0.85f * b * b * b;
    Color tint = Mix(Rgb(200, 220, 255), Rgb(255, 236, 210), random.Uniform());
    canvas.Blend(x, y, tint, b);
    if (b > 0.7f) {
      for (int d = -2; d <= 2; ++d) {
        if (d == 0) continue;
        float a = b * (std::abs(d) == 1 ? 0.45f : 0.15f);
        canvas.Blend(x + d, y, tint, a);
        canvas.Blend(x, y + d, tint, a);
      }
    }
  }
}

void PaintPanel(Canvas& canvas, Rect r, float radius) {
  // Shadow: the panel's shape, blurred, darkening what lies below and to the right.
  Canvas shadow(r.w + 40, r.h + 40, {}, 0);
  // The 20 pixels left free on each side give the blur room to fade out before the canvas ends.
  RoundBox shadowShape{20, 20, static_cast<float>(r.w), static_cast<float>(r.h), radius};
  FillShape(shadow, shadowShape.Bounds(), shadowShape, Flat({}));
  // Taking off 20 undoes that free border; the 4 and 7 then move the shadow right and down.
  canvas.Draw(Blur(shadow, 12), r.x - 20 + 4, r.y - 20 + 7, 0.55f);

  RoundBox shape{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                 static_cast<float>(r.h), radius};
  // At 0.9 the fill lets a little of the backdrop show through, which makes it look like glass.
  FillShape(canvas, shape.Bounds(), shape,
            Vertical(Mix(Glass, Rgb(30, 46, 64), 0.5f), Glass, static_cast<float>(r.y),
                     static_cast<float>(r.y + r.h)),
            0.9f);
  // Edge: light along the top, darker towards the bottom; an inner highlight just inside.
  StrokeShape(
      canvas, shape.Bounds(), shape, 1.2f, 0.6f,
      Vertical(EdgeLight, EdgeDark, static_cast<float>(r.y), static_cast<float>(r.y + r.h)));
  // This gradient reaches the glass colour 40 rows down, so the highlight shows mainly near the
  // top.
  StrokeShape(
      canvas, shape.Bounds(), shape, 1.0f, 2.0f,
      Vertical(Rgb(60, 90, 120), Glass, static_cast<float>(r.y), static_cast<float>(r.y + 40)),
      0.6f);
}

void PaintWell(Canvas& canvas, Rect r, float radius) {
  RoundBox shape{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                 static_cast<float>(r.h), radius};
  FillShape(canvas, shape.Bounds(), shape, Flat(Well), 0.92f);
  // Inner shadow along the top and left edges: the well is sunk into the glass.
  for (int i = 0; i < 6; ++i) {
    // Fades from 0.35 on the outermost line to about 0.06 on the sixth; the left side gets 60% of
    // that, as if the light came mostly from above.
    float a = 0.35f * (1 - i / 6.0f);
    FillRect(canvas, r.x + 1, r.y + 1 + i, r.w - 2, 1, Rgb(0, 2, 6), a);
    FillRect(canvas, r.x + 1 + i, r.y + 1, 1, r.h - 2, Rgb(0, 2, 6), a * 0.6f);
  }
  // Rim: dark above, catching the light below.
  StrokeShape(canvas, shape.Bounds(), shape, 1.0f, 0.5f,
              Vertical(Rgb(8, 14, 22), Rgb(70, 112, 156), static_cast<float>(r.y),
                       static_cast<float>(r.y + r.h)));
}

int TitleScale(const Unifont& font, const std::string& text, int scale, int maxWidth) {
  TextStyle style;
  style.bold = true;
  // The 8 * scale is the border of 4 * scale that PaintTitle adds on both sides, so the two must
  // change together. A text 300 wide at scale 3 needs 324. Scale 1 is returned even when the text
  // is still too wide.
  for (; scale > 1; --scale) {
    style.scale = scale;
    if (TextWidth(font, text, style) + 8 * scale <= maxWidth) break;
  }
  return scale;
}

// The text is drawn once into a transparent mask, whose alpha then shapes the glow, the shadow and
// the letters. The glow and shadow reach beyond the text's own box, so leave space around it.
void PaintTitle(Canvas& canvas, const Unifont& font, int x, int y, const std::string& text,
                int scale, bool centred) {
  TextStyle style;
  style.scale = scale;
  style.bold = true;
  int width = TextWidth(font, text, style);
  if (centred) x -= width / 2;
  const int pad = 4 * scale;
  Canvas mask(width + 2 * pad, 16 * scale + 2 * pad, {}, 0);
  DrawText(mask, font, pad, pad, text, style);

  // Glow and a dark drop shadow first, then the metal letters.
  Canvas glow(mask.width(), mask.height(), {}, 0);
  Canvas shadow(mask.width(), mask.height(), Rgb(0, 2, 8), 0);
  // Only the alpha is copied, so the shadow keeps its own dark colour whatever the text style
  // uses.
  for (int v = 0; v < mask.height(); ++v) {
    for (int u = 0; u < mask.width(); ++u) {
      glow.at(u, v).alpha = mask.at(u, v).alpha;
      shadow.at(u, v).alpha = mask.at(u, v).alpha;
    }
  }
  AddGlow(canvas, glow, x - pad, y - pad, 4 * scale, Steel, 0.9f);
  canvas.Draw(Blur(shadow, scale * 2), x - pad + scale, y - pad + scale * 2, 0.8f);
  // Rows of glyph cells 4 to 13 hold the capitals; the metal gradient spans them.
  float top = static_cast<float>(pad + 3 * scale), bottom = static_cast<float>(pad + 14 * scale);
  for (int v = 0; v < mask.height(); ++v) {
    // At scale 2 the pad is 8 and the gradient runs from row 14 to 36, so row 25 gives 0.5, where
    // the dark band starts. Strokes above or below the span keep the end colours.
    Color c = Metal(std::clamp((v - top) / (bottom - top), 0.0f, 1.0f));
    for (int u = 0; u < mask.width(); ++u) {
      float a = mask.at(u, v).alpha;
      if (a > 0) canvas.Blend(x - pad + u, y - pad + v, c, a);
    }
  }
}

void PaintScrews(Canvas& canvas, Rect r) {
  const float inset = 6;
  float xs[2] = {r.x + inset, r.x + r.w - inset};
  float ys[2] = {r.y + inset, r.y + r.h - inset};
  for (float sx : xs) {
    for (float sy : ys) {
      Disc head{sx, sy, 2.6f};
      FillShape(canvas, head.Bounds(), head,
                Vertical(Rgb(150, 180, 210), Rgb(40, 60, 84), sy - 3, sy + 3));
      // A dark line three pixels wide across the head serves as the slot.
      FillRect(canvas, static_cast<int>(sx) - 1, static_cast<int>(sy), 3, 1, Rgb(20, 30, 44), 0.8f);
    }
  }
}

void PaintButton(Canvas& canvas, const Unifont& font, const std::string& label, bool lit) {
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  // Corners are 7 pixels at most, less on low buttons so that the two on one side fit: a height of
  // 12 gives 5.
  const float radius = std::min(h / 2 - 1, 7.0f);
  RoundBox shape{0.5f, 0.5f, w - 1, h - 1, radius};
  Box all{0, 0, canvas.width(), canvas.height()};
  if (lit) {
    FillShape(canvas, all, shape, [&](float, float y) {
      float t = y / h;
      return t < 0.45f ? Mix(AmberLight, Amber, t / 0.45f)
                       : Mix(Amber, AmberDark, (t - 0.45f) / 0.55f);
    });
    StrokeShape(canvas, all, shape, 1.0f, 0.5f, Flat(Rgb(255, 244, 214)));
  } else {
    FillShape(canvas, all, shape, Vertical(Rgb(48, 84, 122), Rgb(16, 30, 48), 0, h));
    StrokeShape(canvas, all, shape, 1.0f, 0.5f,
                Vertical(Rgb(118, 168, 218), Rgb(40, 70, 104), 0, h));
  }
  // A gloss band over the upper half.
  RoundBox gloss{2.5f, 1.5f, w - 5, h / 2 - 1.5f, std::max(radius - 2, 1.0f)};
  // The gloss sits 2 pixels further in at the sides than the face, so its corner radius is 2
  // smaller, but at least 1.
  FillShape(canvas, all, gloss, Flat(Rgb(255, 255, 255)), lit ? 0.22f : 0.08f);

  TextStyle style;
  style.bold = true;
  style.top = lit ? Ink : Ice;
  style.bottom = lit ? Rgb(70, 36, 8) : Rgb(160, 196, 232);
  style.shadow = true;
  // Dark lettering gets a light shadow and light lettering a dark one, so the label stands out in
  // both states.
  style.shadowColor = lit ? Rgb(255, 236, 180) : Rgb(8, 14, 24);
  // Places the 16-row glyph cell one pixel above the exact middle: a height of 24 gives row 3, not
  // 4.
  int y = static_cast<int>(std::lround(h / 2 - 9));
  DrawTextCentred(canvas, font, static_cast<int>(w / 2), y, label, style);
}
