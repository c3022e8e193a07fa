// Escape-time fractals: the Mandelbrot set, a Julia set and the Burning Ship. Each pixel is
// sampled 2 x 2 times; colours come from the smooth iteration count (the escape count
// corrected by how far past the escape radius the last step went), so bands blend into each
// other instead of stepping.
#include <algorithm>
#include <cmath>
#include <complex>

#include "content/generate/pictures.h"

namespace {

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A colour ramp through evenly spaced stops, wrapping around.
Color Ramp(const std::vector<Color>& stops, float t) {
  t -= std::floor(t);
  float f = t * stops.size();
  size_t i = static_cast<size_t>(f) % stops.size();
  size_t j = (i + 1) % stops.size();
  float u = f - std::floor(f);
  u = u * u * (3 - 2 * u);
  return Mix(stops[i], stops[j], u);
}

// Renders `shade(x, y)` (complex-plane coordinates) over the view centred on (cx, cy) with
// the given width, averaging 2 x 2 samples per pixel.
template <class Shade>
Canvas Render(int width, int height, double cx, double cy, double viewWidth, Shade shade) {
  Canvas c(width, height);
  double step = viewWidth / width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Color sum;
      for (int s = 0; s < 4; ++s) {
        double px = cx + (x + 0.25 + 0.5 * (s & 1) - width / 2.0) * step;
        double py = cy - (y + 0.25 + 0.5 * (s >> 1) - height / 2.0) * step;
        sum = Add(sum, shade(px, py));
      }
      c.Set(x, y, Scale(sum, 0.25f));
    }
  }
  return c;
}

}  // namespace

Canvas PaintMandelbrot(int width, int height) {
  const std::vector<Color> dawn = {Rgb(8, 10, 40),     Rgb(40, 22, 90),   Rgb(120, 40, 130),
                                   Rgb(220, 80, 110),  Rgb(255, 150, 70), Rgb(255, 220, 140),
                                   Rgb(180, 220, 240), Rgb(40, 90, 160)};
  const int maxIter = 700;
  return Render(width, height, -0.7453, 0.1127, 0.0125, [&](double x0, double y0) {
    double x = 0, y = 0, x2 = 0, y2 = 0;
    int n = 0;
    while (n < maxIter && x2 + y2 < 256) {
      y = 2 * x * y + y0;
      x = x2 - y2 + x0;
      x2 = x * x;
      y2 = y * y;
      ++n;
    }
    if (n == maxIter) return Rgb(4, 4, 18);
    double nu = n + 1 - std::log2(std::log2(x2 + y2) / 2);
    float t = static_cast<float>(std::log(nu) * 0.55);
    Color c = Ramp(dawn, t);
    // Darken the far outside a little, so the filaments stand out.
    return Scale(c, 0.35f + 0.65f * SmoothStep(2.5f, 4.2f, static_cast<float>(std::log(nu))));
  });
}

Canvas PaintJulia(int width, int height) {
  const std::complex<double> c(-0.7269, 0.1889);
  const int maxIter = 400;
  const std::vector<Color> lagoon = {Rgb(2, 30, 48),     Rgb(6, 80, 110),    Rgb(20, 150, 160),
                                     Rgb(120, 220, 210), Rgb(230, 250, 240), Rgb(60, 170, 190),
                                     Rgb(10, 70, 100)};
  return Render(width, height, 0, 0, 3.0, [&](double x0, double y0) {
    std::complex<double> z(x0, y0);
    // Orbit traps: the closest approach to the point (0.2, 0) (coral) and to the real axis.
    double trapPoint = 1e9, trapLine = 1e9;
    int n = 0;
    while (n < maxIter && std::norm(z) < 256) {
      z = z * z + c;
      trapPoint = std::min(trapPoint, std::abs(z - std::complex<double>(0.2, 0)));
      trapLine = std::min(trapLine, std::fabs(z.imag()));
      ++n;
    }
    if (n == maxIter) {
      float coral = static_cast<float>(std::exp(-trapPoint * 6));
      return Mix(Rgb(12, 40, 60), Rgb(255, 120, 100), coral);
    }
    double nu = n + 1 - std::log2(std::log2(std::norm(z)) / 2);
    Color water = Ramp(lagoon, static_cast<float>(std::sqrt(nu) * 0.18));
    float foam = static_cast<float>(std::exp(-trapLine * 30));
    float coral = static_cast<float>(std::exp(-trapPoint * 10));
    Color c2 = Mix(water, Rgb(255, 140, 110), coral * 0.8f);
    return Mix(c2, Rgb(240, 255, 250), foam * 0.35f);
  });
}

Canvas PaintBurningShip(int width, int height) {
  const std::vector<Color> fire = {Rgb(0, 0, 0),      Rgb(60, 4, 0),     Rgb(150, 20, 0),
                                   Rgb(230, 80, 10),  Rgb(255, 170, 40), Rgb(255, 240, 160),
                                   Rgb(255, 255, 240)};
  const int maxIter = 500;
  return Render(width, height, -1.7555, 0.036, 0.1, [&](double x0, double y0) {
    double x = 0, y = 0;
    int n = 0;
    // The Burning Ship folds each step: z <- (|Re z| + i |Im z|)^2 + c, with the picture's
    // y axis pointing down so that the ship stands upright.
    y0 = -y0;
    while (n < maxIter && x * x + y * y < 256) {
      double ax = std::fabs(x), ay = std::fabs(y);
      y = 2 * ax * ay + y0;
      x = ax * ax - ay * ay + x0;
      ++n;
    }
    if (n == maxIter) return Rgb(34, 8, 4);
    double nu = n + 1 - std::log2(std::log2(x * x + y * y) / 2);
    float t = std::clamp(static_cast<float>(std::pow(nu / maxIter, 0.36)), 0.0f, 0.999f);
    // A single pass along the fire ramp (no wrap): dark outside, white-hot near the set.
    float f = t * (fire.size() - 1);
    size_t i = static_cast<size_t>(f);
    return Mix(fire[i], fire[std::min(i + 1, fire.size() - 1)], f - i);
  });
}
