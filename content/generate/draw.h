// Anti-aliased shapes described by signed distance functions: a shape is a function that
// gives, for a point, its distance to the outline in pixels (negative inside). Filling one
// paints each pixel with the part of it that lies inside (0.5 - distance, clamped), so edges
// come out smooth at any size.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/generate/canvas.h"

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels x0..x1-1, y0..y1-1
};

// Coverage of a pixel by a shape whose signed distance at the pixel centre is d.
inline float Coverage(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Fills the shape within `box`, the colour of each pixel given by paint(x, y) (pixel
// centre coordinates), at `opacity`.
template <class Shape, class Paint>
void FillShape(Canvas& canvas, Box box, Shape shape, Paint paint, float opacity = 1) {
  box.x0 = std::max(box.x0, 0);
  box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, canvas.width());
  box.y1 = std::min(box.y1, canvas.height());
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float cover = Coverage(shape(px, py));
      if (cover > 0) canvas.Blend(x, y, paint(px, py), cover * opacity);
    }
  }
}

// Strokes the outline of a shape with a line `width` pixels wide, centred on the outline
// shifted inwards by `inset` pixels.
template <class Shape, class Paint>
void StrokeShape(Canvas& canvas, Box box, Shape shape, float width, float inset, Paint paint,
                 float opacity = 1) {
  FillShape(
      canvas, box, [&](float x, float y) { return std::fabs(shape(x, y) + inset) - width / 2; },
      paint, opacity);
}

// A rectangle with rounded corners, given by its pixel rectangle and corner radius.
struct RoundBox {
  float x, y, w, h, r;
  float operator()(float px, float py) const {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  }
  Box Bounds(int margin = 2) const {
    return {static_cast<int>(x) - margin, static_cast<int>(y) - margin,
            static_cast<int>(x + w) + margin + 1, static_cast<int>(y + h) + margin + 1};
  }
};

struct Disc {
  float cx, cy, r;
  float operator()(float px, float py) const {
    return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
  }
  Box Bounds(int margin = 2) const {
    return {static_cast<int>(cx - r) - margin, static_cast<int>(cy - r) - margin,
            static_cast<int>(cx + r) + margin + 1, static_cast<int>(cy + r) + margin + 1};
  }
};

// A convex polygon, corners in either order of turning.
struct Polygon {
  std::vector<float> xs, ys;
  float operator()(float px, float py) const;
  Box Bounds(int margin = 2) const;
};

// A filled rectangle without anti-aliasing (whole pixels).
void FillRect(Canvas& canvas, int x, int y, int w, int h, Color color, float opacity = 1);
// A vertical gradient over a rectangle, from `top` to `bottom`.
void FillGradient(Canvas& canvas, int x, int y, int w, int h, Color top, Color bottom);
// Adds a soft glow: the shape's coverage blurred by `radius` and added as light of `color`
// times `strength`.
void AddGlow(Canvas& canvas, const Canvas& shapeMask, int x, int y, int radius, Color color,
             float strength);
