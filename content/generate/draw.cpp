#include "content/generate/draw.h"

float Polygon::operator()(float px, float py) const {
  // Signed area tells the winding; each edge's outward normal then gives a half-plane
  // distance, and the largest of them is the distance to a convex shape (exact along the
  // edges, slightly short near the corners, which only rounds them a little).
  size_t n = xs.size();
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    area += xs[i] * ys[j] - xs[j] * ys[i];
  }
  float sign = area > 0 ? 1.0f : -1.0f;
  float d = -1e9f;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    float ex = xs[j] - xs[i], ey = ys[j] - ys[i];
    float len = std::sqrt(ex * ex + ey * ey);
    if (len == 0) continue;
    // Outward normal for a counter-clockwise (positive area) polygon in y-down space.
    float nx = sign * ey / len, ny = -sign * ex / len;
    d = std::max(d, (px - xs[i]) * nx + (py - ys[i]) * ny);
  }
  return d;
}

Box Polygon::Bounds(int margin) const {
  float x0 = *std::min_element(xs.begin(), xs.end());
  float x1 = *std::max_element(xs.begin(), xs.end());
  float y0 = *std::min_element(ys.begin(), ys.end());
  float y1 = *std::max_element(ys.begin(), ys.end());
  return {static_cast<int>(x0) - margin, static_cast<int>(y0) - margin,
          static_cast<int>(x1) + margin + 1, static_cast<int>(y1) + margin + 1};
}

void FillRect(Canvas& canvas, int x, int y, int w, int h, Color color, float opacity) {
  for (int v = y; v < y + h; ++v) {
    for (int u = x; u < x + w; ++u) canvas.Blend(u, v, color, opacity);
  }
}

void FillGradient(Canvas& canvas, int x, int y, int w, int h, Color top, Color bottom) {
  for (int v = 0; v < h; ++v) {
    Color c = Mix(top, bottom, h > 1 ? v / static_cast<float>(h - 1) : 0);
    for (int u = 0; u < w; ++u) canvas.Blend(x + u, y + v, c, 1);
  }
}

void AddGlow(Canvas& canvas, const Canvas& shapeMask, int x, int y, int radius, Color color,
             float strength) {
  Canvas blurred = Blur(shapeMask, radius);
  for (int v = 0; v < blurred.height(); ++v) {
    for (int u = 0; u < blurred.width(); ++u) {
      int cx = x + u, cy = y + v;
      if (!canvas.Contains(cx, cy)) continue;
      float a = blurred.at(u, v).alpha * strength;
      Pixel& p = canvas.at(cx, cy);
      p.color = Add(p.color, Scale(color, a));
      p.alpha = std::max(p.alpha, std::min(1.0f, p.alpha + a));
    }
  }
}
