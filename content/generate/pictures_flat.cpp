// Flat, old-school demo effects: the sine plasma, copper bars, the tunnel, a starfield, a
// stained-glass window of cellular noise and a marble of warped noise.
#include <algorithm>
#include <cmath>

#include "content/generate/draw.h"
#include "content/generate/noise.h"
#include "content/generate/pictures.h"

namespace {

constexpr float Pi = 3.14159265f;

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A cosine palette: a + b cos(2 pi (c t + d)), per channel.
Color Cosine(float t, Color a, Color b, Color c, Color d) {
  auto channel = [&](float ai, float bi, float ci, float di) {
    return ai + bi * std::cos(2 * Pi * (ci * t + di));
  };
  return {channel(a.r, b.r, c.r, d.r), channel(a.g, b.g, c.g, d.g), channel(a.b, b.b, c.b, d.b)};
}

}  // namespace

Canvas PaintPlasma(int width, int height) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = x / static_cast<float>(width) * 8, v = y / static_cast<float>(height) * 8;
      // Four waves: along x, along a diagonal, and two rings round moving centres.
      float value = std::sin(u * 1.1f) + std::sin((u * 0.7f + v * 1.3f) * 0.9f) +
                    std::sin(std::sqrt((u - 3) * (u - 3) + (v - 2) * (v - 2)) * 1.8f) +
                    std::sin(std::sqrt((u - 6.5f) * (u - 6.5f) + (v - 6) * (v - 6)) * 1.4f);
      float t = value / 8 + 0.5f;
      Color col = Cosine(t * 1.6f, {0.5f, 0.35f, 0.55f}, {0.5f, 0.45f, 0.45f}, {1, 1, 1},
                         {0.0f, 0.33f, 0.67f});
      // Bright neon rims where the field crosses a few levels.
      float rim = std::pow(std::fabs(std::cos(value * Pi * 1.5f)), 40.0f);
      c.Set(x, y, Add(col, Scale(Rgb(255, 255, 255), rim * 0.5f)));
    }
  }
  return c;
}

Canvas PaintCopperBars(int width, int height) {
  Canvas c(width, height);
  const int horizon = height * 55 / 100;
  // Sky: a dark gradient with a few bands, as on a machine with a copper list.
  for (int y = 0; y < horizon; ++y) {
    int band = y / 6;
    Color col = Mix(Rgb(4, 4, 20), Rgb(30, 10, 60), band * 6 / static_cast<float>(horizon));
    for (int x = 0; x < width; ++x) c.Set(x, y, col);
  }
  // The floor: a checkerboard in perspective, scrolled sideways, fading into the distance.
  for (int y = horizon; y < height; ++y) {
    float depth = 40.0f / (y - horizon + 1);
    for (int x = 0; x < width; ++x) {
      float worldX = (x - width / 2) * depth / 60 + 3.3f;
      float worldZ = depth * 2;
      bool check =
          (static_cast<int>(std::floor(worldX)) + static_cast<int>(std::floor(worldZ))) & 1;
      float fade = std::clamp((y - horizon) / (height * 0.45f), 0.0f, 1.0f);
      Color a = check ? Rgb(200, 60, 200) : Rgb(30, 10, 70);
      c.Set(x, y, Mix(Rgb(20, 10, 40), a, std::pow(fade, 0.6f)));
    }
  }
  // Bars: each a vertical gradient dark-bright-dark in its metal, on a sine path, drawn back
  // to front so later bars cross over earlier ones.
  const Color metals[] = {Rgb(255, 140, 60), Rgb(255, 210, 90),  Rgb(90, 200, 255),
                          Rgb(255, 90, 140), Rgb(140, 255, 160), Rgb(210, 140, 255),
                          Rgb(255, 160, 100)};
  const int barHeight = 28;
  for (int i = 0; i < 7; ++i) {
    float phase = i * 0.9f;
    int centre = static_cast<int>(horizon * 0.5f + std::sin(phase) * horizon * 0.38f);
    for (int k = -barHeight / 2; k <= barHeight / 2; ++k) {
      float t = 1 - std::fabs(k) / (barHeight / 2.0f);
      Color col = Mix(Scale(metals[i], 0.15f), metals[i], std::pow(t, 0.8f));
      col = Add(col, Scale(Rgb(255, 255, 255), std::pow(t, 12.0f) * 0.6f));
      int y = centre + k;
      for (int x = 0; x < width; ++x) c.Set(x, y, col);
    }
  }
  // A mirror band at the horizon.
  for (int x = 0; x < width; ++x) c.Set(x, horizon, Rgb(255, 255, 255));
  return c;
}

Canvas PaintTunnel(int width, int height) {
  Canvas c(width, height);
  const float cx = width * 0.52f, cy = height * 0.46f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float dx = x - cx, dy = y - cy;
      float r = std::sqrt(dx * dx + dy * dy) + 1e-3f;
      float angle = std::atan2(dy, dx) / (2 * Pi) + 0.5f;  // 0..1 round the tunnel
      // Texture coordinates: 1024 texels round the wall (a 256-texel texture four times),
      // and down the tunnel by the inverse of the distance from the centre, with a twist.
      int u = static_cast<int>(angle * 1024 + 6000.0f / r);
      int v = static_cast<int>(24000.0f / r);
      int pattern = (u ^ v) & 255;
      bool line = (u & 63) < 4 || (v & 63) < 4;
      float shade = std::pow(std::clamp(r / (height * 0.55f), 0.0f, 1.0f), 0.9f);
      Color texel = Mix(Rgb(10, 30, 110), Rgb(90, 220, 255), pattern / 255.0f);
      if (((u >> 6) + (v >> 6)) & 1) texel = Mix(texel, Rgb(255, 90, 190), 0.45f);
      if (line) texel = Rgb(230, 250, 255);
      c.Set(x, y, Scale(texel, shade));
    }
  }
  return c;
}

Canvas PaintStarfield(int width, int height) {
  Canvas c(width, height, Rgb(2, 2, 10));
  Random random(2024);
  // Three layers of stars; the nearer, the brighter, bigger and rarer.
  for (int layer = 0; layer < 3; ++layer) {
    int count = width * height / (60 << layer);
    for (int i = 0; i < count; ++i) {
      int x = static_cast<int>(random.Uniform() * width);
      int y = static_cast<int>(random.Uniform() * height);
      float b = (0.3f + 0.7f * random.Uniform()) * (1 - layer * 0.3f);
      Color tint = layer == 2 ? Rgb(255, 240, 200) : Rgb(180, 200, 255);
      c.Blend(x, y, tint, b);
      if (layer == 0 && b > 0.6f) {
        c.Blend(x - 1, y, tint, b * 0.4f);
        c.Blend(x + 1, y, tint, b * 0.4f);
      }
    }
  }
  // A ringed planet, lit from the left, in hard pixel bands.
  const float px = width * 0.68f, py = height * 0.58f, pr = height * 0.24f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float dx = (x - px) / pr, dy = (y - py) / pr;
      float d2 = dx * dx + dy * dy;
      if (d2 < 1) {
        float light = std::clamp(-dx * 0.7f - dy * 0.4f + std::sqrt(1 - d2) * 0.6f, 0.0f, 1.0f);
        int level = static_cast<int>(light * 5);
        float stripe = std::sin(dy * 9 + std::sin(dx * 3) * 0.6f);
        Color base = stripe > 0 ? Rgb(220, 150, 90) : Rgb(190, 110, 70);
        c.Set(x, y, Scale(base, 0.2f + level * 0.18f));
      }
      // The ring: an ellipse band, hidden behind the planet's upper half.
      float rx = (x - px) / (pr * 2.0f), ry = (y - py) / (pr * 0.45f);
      float e = rx * rx + ry * ry;
      bool behind = d2 < 1 && y < py;
      if (e > 0.62f && e < 1.0f && !behind && !(d2 < 1 && e < 0.62f)) {
        float band = std::fmod(e * 14, 1.0f);
        c.Set(x, y, band < 0.5f ? Rgb(230, 210, 170) : Rgb(170, 150, 120));
      }
    }
  }
  // A comet: a bright head and a tail of fading pixels.
  for (int i = 0; i < 60; ++i) {
    int x = static_cast<int>(width * 0.18f) + i * 2, y = static_cast<int>(height * 0.22f) + i;
    float a = 1 - i / 60.0f;
    c.Blend(x, y, Rgb(200, 240, 255), a * 0.9f);
    c.Blend(x + 1, y, Rgb(120, 180, 255), a * 0.5f);
  }
  c.Set(static_cast<int>(width * 0.18f) - 1, static_cast<int>(height * 0.22f) - 1,
        Rgb(255, 255, 255));
  return c;
}

Canvas PaintVoronoiGlass(int width, int height) {
  Canvas c(width, height);
  const float scale = 9.0f / width;
  const Color panes[] = {Rgb(200, 30, 40),  Rgb(30, 70, 200),  Rgb(240, 180, 30), Rgb(30, 150, 70),
                         Rgb(120, 40, 160), Rgb(20, 160, 190), Rgb(230, 100, 30)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = x * scale, v = y * scale;
      Cell cell = Cellular(u, v, 7u);
      float edge = cell.second - cell.nearest;  // small near the borders between panes
      Color pane = panes[cell.id % 7];
      // Light from behind: brighter towards the top and the middle, rippled by the glass.
      float ripple = 0.85f + 0.15f * Noise(u * 6, v * 6, 3u);
      float glow = 0.55f + 0.45f * (1 - std::fabs(x / static_cast<float>(width) - 0.5f) * 1.2f) *
                               (1 - y / static_cast<float>(height) * 0.5f);
      Color glass = Scale(pane, ripple * glow * (0.75f + 0.25f * (1 - cell.nearest)));
      float lead = SmoothStep(0.05f, 0.09f, edge);
      c.Set(x, y, Mix(Rgb(18, 16, 14), glass, lead));
    }
  }
  return c;
}

Canvas PaintMarbleSwirl(int width, int height) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = x / static_cast<float>(width) * 2, v = y / static_cast<float>(height) * 2;
      // Warp the domain twice with noise, then read a last layer: folds within folds.
      float qx = Fbm(u, v, 4, 1u), qy = Fbm(u + 5.2f, v + 1.3f, 4, 2u);
      float rx = Fbm(u + 4 * qx + 1.7f, v + 4 * qy + 9.2f, 4, 3u);
      float ry = Fbm(u + 4 * qx + 8.3f, v + 4 * qy + 2.8f, 4, 4u);
      float f = Fbm(u + 4 * rx, v + 4 * ry, 5, 5u);
      float t = std::clamp(f * 0.9f + 0.5f, 0.0f, 1.0f);
      Color deep = Rgb(8, 40, 34), jade = Rgb(40, 140, 100), pale = Rgb(200, 230, 200);
      Color col = t < 0.5f ? Mix(deep, jade, t * 2) : Mix(jade, pale, (t - 0.5f) * 2);
      // Gold veins where the warped field crosses a level.
      float vein = std::pow(1 - std::min(1.0f, std::fabs(rx - 0.1f) * 12), 3.0f);
      c.Set(x, y, Mix(col, Rgb(240, 190, 80), vein * 0.9f));
    }
  }
  return c;
}
