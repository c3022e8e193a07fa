// Landscapes ray-cast from height fields, column by column: each column of the picture walks
// away from the camera over the terrain and paints the rows that the terrain rises into, so
// nearer ground hides what lies behind it. Above the terrain each row gets the sky. Also the
// aurora, painted in layers.
#include <algorithm>
#include <cmath>
#include <functional>

#include "content/generate/noise.h"
#include "content/generate/pictures.h"
#include "content/generate/vec3.h"

namespace {

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

struct Land {
  std::function<float(float, float)> height;               // terrain height at (x, z)
  std::function<Vec3(Vec3 p, Vec3 normal)> ground;         // lit colour of the terrain
  std::function<Vec3(Vec3 dir)> sky;                       // colour seen along a direction
  float water = -1e9f;                                     // sea level, if any
  std::function<Vec3(Vec3 p, Vec3 view, float dist)> sea;  // colour of the water surface
  Vec3 fog;
  float fogDensity = 0.0005f;
  Vec3 eye;
  float yaw = 0;            // radians, 0 looks along +z
  float horizonRow = 0.5f;  // where the horizon lies, as a share of the height from the top
  float focal = 1.0f;       // in picture heights
  float far = 6000;
};

Canvas RenderLand(int width, int height, const Land& land) {
  Canvas c(width, height);
  const float focal = land.focal * height;
  const float horizon = land.horizonRow * height;
  const Vec3 forward{std::sin(land.yaw), 0, std::cos(land.yaw)};
  const Vec3 right{std::cos(land.yaw), 0, -std::sin(land.yaw)};
  std::vector<Vec3> column(height);
  for (int x = 0; x < width; ++x) {
    float across = (x + 0.5f - width / 2.0f) / focal;
    Vec3 step = forward + right * across;  // one unit of depth along this column
    // Sky first, then the terrain painted over it from near to far.
    for (int y = 0; y < height; ++y) {
      Vec3 dir = Normalize(step + Vec3{0, (horizon - y - 0.5f) / focal, 0});
      column[y] = land.sky(dir);
    }
    // The lit colour of the surface at depth z along this column, fog included.
    auto shade = [&](float z) {
      Vec3 p = land.eye + step * z;
      float h = land.height(p.x, p.z);
      Vec3 color;
      if (h < land.water) {
        Vec3 q{p.x, land.water, p.z};
        color = land.sea(q, Normalize(q - land.eye), z);
      } else {
        float e = 0.5f + z * 0.002f;
        Vec3 normal = Normalize(Vec3{land.height(p.x - e, p.z) - land.height(p.x + e, p.z), 2 * e,
                                     land.height(p.x, p.z - e) - land.height(p.x, p.z + e)});
        color = land.ground(Vec3{p.x, h, p.z}, normal);
      }
      return Lerp(color, land.fog, 1 - std::exp(-z * land.fogDensity));
    };
    // Walk away from the camera. Whenever the terrain rises above the rows painted so far,
    // the new rows show ground between this sample and the last visible one: each row gets
    // its own depth, interpolated between the two, and is shaded there.
    int paintedTop = height;  // rows from here down are painted
    float lastRow = static_cast<float>(height), lastZ = -1;
    for (float z = 1.0f, dz = 0.5f; z < land.far && paintedTop > 0;
         z += dz, dz = 0.4f + z * 0.003f) {
      Vec3 p = land.eye + step * z;
      float surface = std::max(land.height(p.x, p.z), land.water);
      float row = horizon - (surface - land.eye.y) / z * focal;
      int top = std::max(0, static_cast<int>(std::ceil(row)));
      if (top >= paintedTop) continue;
      for (int y = top; y < paintedTop; ++y) {
        float t = lastZ < 0 ? 0 : std::clamp((y + 0.5f - row) / (lastRow - row), 0.0f, 1.0f);
        column[y] = shade(z + (lastZ - z) * t);
      }
      // The pixel the terrain's edge only partly covers (a later sample may cover it fully).
      if (top > 0) column[top - 1] = Lerp(column[top - 1], shade(z), top - row);
      paintedTop = top;
      lastRow = row;
      lastZ = z;
    }
    for (int y = 0; y < height; ++y) c.Set(x, y, ToneMap(column[y]));
  }
  return c;
}

}  // namespace

Canvas PaintAlpine(int width, int height) {
  Land land;
  const Vec3 sun = Normalize(Vec3{-0.75f, 0.1f, 0.65f});
  land.height = [](float x, float z) {
    float ridges = Ridged(x * 0.0004f, z * 0.0004f, 7, 11u);
    float hills = Fbm(x * 0.0002f, z * 0.0002f, 3, 12u);
    return ridges * 1000 + hills * 500 - 350;
  };
  land.ground = [sun](Vec3 p, Vec3 n) {
    float slope = n.y;
    float snowLine = 450 + 80 * Noise(p.x * 0.004f, p.z * 0.004f, 13u);
    float snow = SmoothStep(snowLine, snowLine + 40, p.y) * SmoothStep(0.55f, 0.75f, slope);
    Vec3 rock = Lerp(Vec3{0.16f, 0.14f, 0.13f}, Vec3{0.28f, 0.25f, 0.23f},
                     0.5f + 0.5f * Noise(p.x * 0.05f, p.y * 0.08f, 14u));
    Vec3 grass = Vec3{0.1f, 0.16f, 0.06f};
    Vec3 albedo =
        Lerp(rock, grass, SmoothStep(0.8f, 0.9f, slope) * (1 - SmoothStep(100, 300, p.y)));
    albedo = Lerp(albedo, Vec3{0.9f, 0.92f, 0.98f}, snow);
    float diffuse = std::max(Dot(n, sun), 0.0f);
    // Alpenglow: the low sun is red-gold; the shade is lit by the blue evening sky.
    Vec3 light =
        Vec3{1.6f, 0.8f, 0.45f} * diffuse + Vec3{0.06f, 0.08f, 0.15f} * (0.6f + 0.4f * n.y);
    return Vec3{albedo.x * light.x, albedo.y * light.y, albedo.z * light.z};
  };
  land.sky = [sun](Vec3 d) {
    float up = std::max(d.y, 0.0f);
    Vec3 sky = Lerp(Vec3{0.8f, 0.32f, 0.12f}, Vec3{0.16f, 0.12f, 0.24f}, SmoothStep(0, 0.12f, up));
    sky = Lerp(sky, Vec3{0.02f, 0.03f, 0.1f}, SmoothStep(0.1f, 0.6f, up));
    float s = std::max(Dot(d, sun), 0.0f);
    sky = sky + Vec3{1.2f, 0.5f, 0.15f} * std::pow(s, 8.0f) + Vec3{6, 3, 1} * std::pow(s, 900.0f);
    // A few thin clouds, lit from below.
    float cloud =
        SmoothStep(0.1f, 0.5f, Fbm(d.x / (up + 0.08f) * 2, d.z / (up + 0.08f) * 2, 5, 15u));
    return Lerp(sky, Vec3{0.9f, 0.35f, 0.2f}, cloud * 0.6f * SmoothStep(0.02f, 0.1f, up));
  };
  land.fog = Vec3{0.3f, 0.16f, 0.16f};
  land.fogDensity = 0.00012f;
  land.eye = Vec3{0, land.height(0, 0) + 260, 0};
  land.yaw = 0.1f;
  land.horizonRow = 0.4f;
  land.focal = 0.95f;
  land.far = 24000;
  return RenderLand(width, height, land);
}

Canvas PaintMesa(int width, int height) {
  Land land;
  const Vec3 sun = Normalize(Vec3{0.8f, 0.45f, 0.2f});
  land.height = [](float x, float z) {
    // Buttes: where the noise passes two thresholds the ground steps up to a flat table, a
    // second tier on the highest; sand ripples everywhere.
    float n = Fbm(x * 0.0011f, z * 0.0011f, 5, 21u) * 0.5f + 0.5f;
    float tier1 = SmoothStep(0.56f, 0.575f, n), tier2 = SmoothStep(0.64f, 0.655f, n);
    float erosion = Fbm(x * 0.01f, z * 0.01f, 3, 22u) * 6;
    float dunes = Fbm(x * 0.004f, z * 0.006f, 3, 25u) * 5;
    return tier1 * (150 + erosion) + tier2 * 90 + dunes;
  };
  land.ground = [sun](Vec3 p, Vec3 n) {
    // Strata: bands of red, rust and cream by height; sand on the flats.
    float band = std::sin(p.y * 0.22f + Noise(p.x * 0.004f, p.z * 0.004f, 23u) * 2) * 0.5f + 0.5f;
    Vec3 rock = Lerp(Vec3{0.42f, 0.12f, 0.05f}, Vec3{0.62f, 0.34f, 0.17f}, band * band);
    if (std::fmod(p.y, 37.0f) < 2.5f) rock = Vec3{0.5f, 0.36f, 0.24f};
    Vec3 sand = Vec3{0.62f, 0.36f, 0.2f};
    Vec3 albedo = Lerp(rock, sand, SmoothStep(0.8f, 0.95f, n.y));
    float diffuse = std::max(Dot(n, sun), 0.0f);
    Vec3 light = Vec3{1.5f, 1.2f, 0.9f} * diffuse + Vec3{0.1f, 0.13f, 0.24f} * (0.6f + 0.4f * n.y);
    return Vec3{albedo.x * light.x, albedo.y * light.y, albedo.z * light.z};
  };
  land.sky = [sun](Vec3 d) {
    float up = std::max(d.y, 0.0f);
    Vec3 sky = Lerp(Vec3{0.6f, 0.45f, 0.35f}, Vec3{0.02f, 0.07f, 0.32f}, std::pow(up, 0.4f));
    float s = std::max(Dot(d, sun), 0.0f);
    sky = sky + Vec3{0.5f, 0.35f, 0.2f} * std::pow(s, 6.0f);
    float cloud =
        SmoothStep(0.25f, 0.65f, Fbm(d.x / (up + 0.1f) * 1.2f, d.z / (up + 0.1f) * 2.5f, 5, 24u));
    return Lerp(sky, Vec3{0.95f, 0.85f, 0.75f}, cloud * 0.8f * SmoothStep(0.03f, 0.15f, up));
  };
  land.fog = Vec3{0.5f, 0.38f, 0.32f};
  land.fogDensity = 0.00022f;
  // Stand on the desert floor, stepping back until no butte is underfoot, and look out from
  // a little above the tables.
  float eyeZ = -400;
  while (land.height(0, eyeZ) > 20) eyeZ -= 150;
  land.eye = Vec3{0, 280, eyeZ};
  land.yaw = 0.5f;
  land.horizonRow = 0.36f;
  land.focal = 0.85f;
  land.far = 9000;
  return RenderLand(width, height, land);
}

Canvas PaintIsland(int width, int height) {
  Land land;
  const Vec3 sun = Normalize(Vec3{-0.3f, 0.1f, 1.0f});
  // The island lies ahead of the camera, around (300, 2000).
  land.height = [](float x, float z) {
    float dx = (x - 300) / 900, dz = (z - 2000) / 700;
    float falloff = 1 - std::sqrt(dx * dx + dz * dz);
    float hills = Fbm(x * 0.0025f, z * 0.0025f, 4, 31u);
    return falloff * 240 + hills * 70 - 30;
  };
  land.ground = [sun](Vec3 p, Vec3 n) {
    float beach = 1 - SmoothStep(2, 10, p.y);
    Vec3 green = Lerp(Vec3{0.05f, 0.16f, 0.05f}, Vec3{0.14f, 0.24f, 0.08f},
                      0.5f + 0.5f * Noise(p.x * 0.03f, p.z * 0.03f, 32u));
    Vec3 albedo = Lerp(green, Vec3{0.8f, 0.7f, 0.5f}, beach);
    float diffuse = std::max(Dot(n, sun), 0.0f);
    Vec3 light = Vec3{1.3f, 0.9f, 0.6f} * diffuse + Vec3{0.1f, 0.1f, 0.16f} * (0.5f + 0.5f * n.y);
    return Vec3{albedo.x * light.x, albedo.y * light.y, albedo.z * light.z};
  };
  auto sky = [sun](Vec3 d) {
    float up = std::max(d.y, 0.0f);
    Vec3 colour = Lerp(Vec3{0.8f, 0.4f, 0.2f}, Vec3{0.2f, 0.26f, 0.45f}, SmoothStep(0, 0.25f, up));
    colour = Lerp(colour, Vec3{0.03f, 0.08f, 0.3f}, SmoothStep(0.2f, 0.9f, up));
    float s = std::max(Dot(d, sun), 0.0f);
    colour = colour + Vec3{0.8f, 0.45f, 0.15f} * std::pow(s, 30.0f) +
             Vec3{8, 6, 3} * std::pow(s, 1500.0f);
    float cloud =
        SmoothStep(0.15f, 0.55f, Fbm(d.x / (up + 0.06f) * 1.5f, d.z / (up + 0.06f) * 4, 5, 33u));
    Vec3 cloudColor =
        Lerp(Vec3{1.0f, 0.5f, 0.3f}, Vec3{0.5f, 0.45f, 0.55f}, SmoothStep(0, 0.3f, up));
    return Lerp(colour, cloudColor, cloud * 0.75f * SmoothStep(0.01f, 0.08f, up));
  };
  land.sky = sky;
  land.water = 0;
  land.sea = [sun, sky](Vec3 p, Vec3 view, float dist) {
    // Ripples bend the normal; the water mirrors the sky, more so at grazing angles, and
    // glitters where a ripple turns the sun towards the eye.
    float nx = Fbm(p.x * 0.05f, p.z * 0.05f, 4, 34u),
          nz = Fbm(p.x * 0.05f + 7, p.z * 0.05f, 4, 35u);
    float calm = std::exp(-dist * 0.0008f);
    Vec3 n = Normalize(Vec3{nx * 0.18f * calm, 1, nz * 0.18f * calm});
    Vec3 r = Reflect(view, n);
    r.y = std::fabs(r.y);
    float fresnel = 0.04f + 0.96f * std::pow(1 - std::max(-Dot(view, n), 0.0f), 5.0f);
    Vec3 deep{0.02f, 0.08f, 0.12f};
    Vec3 color = Lerp(deep, sky(r) * 0.8f, std::clamp(fresnel, 0.0f, 1.0f));
    float glint = std::pow(std::max(Dot(r, sun), 0.0f), 600.0f);
    return color + Vec3{5, 3.5f, 2} * glint;
  };
  land.fog = Vec3{0.6f, 0.36f, 0.24f};
  land.fogDensity = 0.00012f;
  land.eye = Vec3{0, 40, 600};
  land.yaw = 0.05f;
  land.horizonRow = 0.5f;
  land.focal = 1.1f;
  land.far = 9000;
  return RenderLand(width, height, land);
}

Canvas PaintAurora(int width, int height) {
  Canvas c(width, height);
  const int horizon = height * 66 / 100;
  // Mountains along the horizon, a black silhouette from 1D noise.
  std::vector<int> ridge(width);
  for (int x = 0; x < width; ++x) {
    float f = Fbm(x * 0.004f, 0.5f, 5, 41u) * 0.5f + 0.5f;
    ridge[x] = horizon - static_cast<int>(f * height * 0.09f) - 4;
  }
  auto skyAt = [&](float x, float y) {
    float t = y / horizon;  // 0 top, 1 horizon
    Vec3 sky = Lerp(Vec3{0.0005f, 0.001f, 0.004f}, Vec3{0.003f, 0.007f, 0.014f}, t * t);
    // The aurora: curtains whose base wanders along a noise line, with fine vertical rays;
    // green at the foot, fading into violet at the top.
    float u = x / width;
    float foot = 0.74f + 0.1f * Fbm(u * 3, 0.2f, 4, 42u);
    float h = 1 - y / (horizon * 1.0f);
    float above = h - (1 - foot);
    if (above > -0.05f) {
      float rays = 0.6f + 0.4f * Fbm(u * 90, 0.3f, 3, 43u);
      float curtain = SmoothStep(0.3f, 0.8f, Fbm(u * 5 + h * 0.8f, 1.5f, 4, 44u) * 0.5f + 0.6f);
      float base = std::exp(-std::max(above, 0.0f) * 4) * SmoothStep(-0.05f, 0.0f, above);
      Vec3 green{0.15f, 1.0f, 0.45f}, violet{0.5f, 0.2f, 0.8f};
      Vec3 glow = Lerp(violet, green, std::exp(-std::max(above, 0.0f) * 5)) *
                  (base * rays * curtain * 1.6f);
      sky = sky + glow;
    }
    return sky;
  };
  Random random(77);
  std::vector<float> starMap(static_cast<size_t>(width) * horizon, 0);
  for (int i = 0; i < width * horizon / 400; ++i) {
    int x = static_cast<int>(random.Uniform() * width),
        y = static_cast<int>(random.Uniform() * horizon);
    starMap[static_cast<size_t>(y) * width + x] = 0.2f + 0.8f * std::pow(random.Uniform(), 3.0f);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Vec3 color;
      if (y < horizon) {
        color =
            skyAt(x + 0.5f, y + 0.5f) + Vec3{1, 1, 1} * starMap[static_cast<size_t>(y) * width + x];
        if (y >= ridge[x]) color = Vec3{0.0006f, 0.001f, 0.0016f};  // the mountains
      } else {
        // The frozen lake mirrors the sky, streaked and dimmed by the ice.
        int my = 2 * horizon - y - 1;
        float streak = 0.55f + 0.25f * Fbm(x * 0.002f, y * 0.08f, 3, 45u);
        Vec3 mirrored = my >= 0 && my >= ridge[x] ? Vec3{0.0006f, 0.001f, 0.0016f}
                                                  : skyAt(x + 0.5f, std::max(my, 0) + 0.5f);
        color = mirrored * streak + Vec3{0.001f, 0.0015f, 0.003f};
        float snow = SmoothStep(0.82f, 1.0f,
                                static_cast<float>(y) / height + 0.08f * Fbm(x * 0.01f, 2, 3, 46u));
        color = Lerp(color, Vec3{0.02f, 0.035f, 0.05f}, snow);
      }
      c.Set(x, y, ToneMap(color, 1.2f));
    }
  }
  return c;
}
