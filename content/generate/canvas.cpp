/*
 * Implements the pixel arithmetic under the generator's pictures. Painting goes through Blend,
 * which clips to the canvas and raises coverage, while Set replaces a pixel outright. Downscale,
 * Crop and Blur leave their source untouched and return a new canvas. Colour and alpha are stored
 * and averaged separately, never premultiplied, so the colour under an empty pixel still counts in
 * every mix.
 */
#include "content/generate/canvas.h"

#include <algorithm>
#include <cmath>

Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Scale(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k};
}

Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}

Canvas::Canvas(int width, int height, Color ground, float alpha)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, Pixel{ground, alpha}) {}

void Canvas::Blend(int x, int y, Color c, float a) {
  // Clipping here lets callers such as Draw pass positions partly off the canvas.
  if (!Contains(x, y) || a <= 0) return;
  a = std::min(a, 1.0f);
  Pixel& p = at(x, y);
  // The colour mix ignores the alpha already there: painting at 0.5 on an empty pixel gives a
  // colour halfway from the ground to c. Alpha builds up towards 1, so 0.5 over 0.5 gives 0.75.
  p.color = Mix(p.color, c, a);
  p.alpha = p.alpha + a * (1 - p.alpha);
}

void Canvas::Set(int x, int y, Color c, float alpha) {
  if (!Contains(x, y)) return;
  at(x, y) = Pixel{c, alpha};
}

void Canvas::Draw(const Canvas& source, int x, int y, float opacity) {
  for (int sy = 0; sy < source.height(); ++sy) {
    for (int sx = 0; sx < source.width(); ++sx) {
      const Pixel& p = source.at(sx, sy);
      Blend(x + sx, y + sy, p.color, p.alpha * opacity);
    }
  }
}

Pixel Canvas::Sample(float x, float y) const {
  // The canvas must be at least 1 x 1, or the clamp's upper bound falls below its lower one. With
  // x = 2.0, fx is 1.5, so columns 1 and 2 weigh half each.
  float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  float tx = fx - x0, ty = fy - y0;
  auto lerp = [](const Pixel& a, const Pixel& b, float t) {
    return Pixel{Mix(a.color, b.color, t), a.alpha + (b.alpha - a.alpha) * t};
  };
  return lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
}

Canvas Downscale(const Canvas& source, int width, int height) {
  Canvas out(width, height);
  double sx = static_cast<double>(source.width()) / width;
  double sy = static_cast<double>(source.height()) / height;
  for (int y = 0; y < height; ++y) {
    int y0 = static_cast<int>(y * sy);
    // Truncated bounds make neighbouring spans meet without gaps: 10 source rows reduced to 4 give
    // 0-1, 2-4, 5-6 and 7-9. The max keeps at least one row when enlarging, so n below is never
    // zero.
    int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
    for (int x = 0; x < width; ++x) {
      int x0 = static_cast<int>(x * sx);
      int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      Color sum;
      float alpha = 0;
      for (int v = y0; v < y1; ++v) {
        for (int u = x0; u < x1; ++u) {
          sum = Add(sum, source.at(u, v).color);
          alpha += source.at(u, v).alpha;
        }
      }
      float n = static_cast<float>((y1 - y0) * (x1 - x0));
      out.Set(x, y, Scale(sum, 1 / n), alpha / n);
    }
  }
  return out;
}

Canvas Crop(const Canvas& source, int x, int y, int width, int height) {
  // Pixels that fall outside the source stay black with alpha 1, the constructor's default.
  Canvas out(width, height);
  for (int v = 0; v < height; ++v) {
    for (int u = 0; u < width; ++u) {
      if (source.Contains(x + u, y + v)) out.at(u, v) = source.at(x + u, y + v);
    }
  }
  return out;
}

namespace {

// One box pass along rows (horizontal) or columns, edges clamped.
Canvas BoxPass(const Canvas& in, int radius, bool horizontal) {
  Canvas out(in.width(), in.height());
  int lines = horizontal ? in.height() : in.width();
  int length = horizontal ? in.width() : in.height();
  auto get = [&](int line, int i) -> const Pixel& {
    i = std::clamp(i, 0, length - 1);
    return horizontal ? in.at(i, line) : in.at(line, i);
  };
  float n = static_cast<float>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    Color sum;
    float alpha = 0;
    // Sums the window around pixel 0; positions before the start repeat the edge pixel.
    for (int i = -radius; i <= radius; ++i) {
      sum = Add(sum, get(line, i).color);
      alpha += get(line, i).alpha;
    }
    for (int i = 0; i < length; ++i) {
      Pixel& p = horizontal ? out.at(i, line) : out.at(line, i);
      p = Pixel{Scale(sum, 1 / n), alpha / n};
      // Slides the window one step for pixel i + 1, so the cost per pixel doesn't grow with the
      // radius.
      const Pixel& add = get(line, i + radius + 1);
      const Pixel& drop = get(line, i - radius);
      sum = Add(sum, Add(add.color, Scale(drop.color, -1)));
      alpha += add.alpha - drop.alpha;
    }
  }
  return out;
}

}  // namespace

Canvas Blur(const Canvas& source, int radius) {
  if (radius <= 0) return source;
  // Three box passes of a third of the radius each approximate a Gaussian.
  int r = std::max(1, radius / 3);
  Canvas c = source;
  // A row pass followed by a column pass equals one square box. Radius 3 gives r = 1, and three
  // rounds then spread a pixel 3 pixels each way.
  for (int pass = 0; pass < 3; ++pass) c = BoxPass(BoxPass(c, r, true), r, false);
  return c;
}
