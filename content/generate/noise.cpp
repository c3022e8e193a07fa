/*
 * Builds deterministic noise on one integer hash. Hashing a lattice corner with the seed picks a
 * gradient there, and the noise functions blend the corner values. The fractal sums call that
 * noise once per octave with a changed seed and coordinates, while the cellular function uses the
 * same hash to place its points. Changing a hash constant therefore changes every result.
 */
#include "content/generate/noise.h"

#include <cmath>

// Every step can be undone (the multipliers are odd), so distinct inputs never collide; 0 maps to
// 0.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Negative coordinates wrap to unsigned values, which is well defined, so cells left of or above
// the origin hash like others.
uint32_t Hash(int x, int y, uint32_t seed) {
  return Hash(static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
              Hash(seed));
}

uint32_t Hash(int x, int y, int z, uint32_t seed) {
  return Hash(x, y, seed ^ Hash(static_cast<uint32_t>(z) * 0xCB1AB31Fu));
}

float Unit(uint32_t h) {
  // Keeps the top 24 bits, which a float holds exactly; converting all 32 could round up to 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

namespace {

float Fade(float t) {
  // Runs from 0 to 1 with zero slope and curvature at both ends, so no crease shows where cells
  // meet; t = 0.5 gives 0.125 * 4 = 0.5.
  return t * t * t * (t * (t * 6 - 15) + 10);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Dot product of the offset with one of 8 (2D) or 12 (3D) gradient directions.
float Grad(uint32_t h, float dx, float dy) {
  static const float g[8][2] = {{1, 0},
                                {-1, 0},
                                {0, 1},
                                {0, -1},
                                {0.7071f, 0.7071f},
                                {-0.7071f, 0.7071f},
                                {0.7071f, -0.7071f},
                                {-0.7071f, -0.7071f}};
  const float* v = g[h & 7];
  return v[0] * dx + v[1] * dy;
}

float Grad(uint32_t h, float dx, float dy, float dz) {
  switch (h % 12) {
    case 0:
      return dx + dy;
    case 1:
      return -dx + dy;
    case 2:
      return dx - dy;
    case 3:
      return -dx - dy;
    case 4:
      return dx + dz;
    case 5:
      return -dx + dz;
    case 6:
      return dx - dz;
    case 7:
      return -dx - dz;
    case 8:
      return dy + dz;
    case 9:
      return -dy + dz;
    case 10:
      return dy - dz;
    default:
      return -dy - dz;
  }
}

}  // namespace

float Noise(float x, float y, uint32_t seed) {
  // A plain cast would round towards zero; floor puts x = -0.25 in cell -1 with dx = 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float dx = x - fx, dy = y - fy;
  float n00 = Grad(Hash(ix, iy, seed), dx, dy);
  float n10 = Grad(Hash(ix + 1, iy, seed), dx - 1, dy);
  float n01 = Grad(Hash(ix, iy + 1, seed), dx, dy - 1);
  float n11 = Grad(Hash(ix + 1, iy + 1, seed), dx - 1, dy - 1);
  float u = Fade(dx), v = Fade(dy);
  // With unit gradients the blend peaks near 0.707, at the cell's centre, and 1.4 stretches that
  // to about 0.99.
  return 1.4f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float Noise(float x, float y, float z, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  float dx = x - fx, dy = y - fy, dz = z - fz;
  float u = Fade(dx), v = Fade(dy), w = Fade(dz);
  float layer[2];
  // Blends the four corners of the z faces iz and iz + 1 separately, then mixes the two by w.
  for (int k = 0; k < 2; ++k) {
    float n00 = Grad(Hash(ix, iy, iz + k, seed), dx, dy, dz - k);
    float n10 = Grad(Hash(ix + 1, iy, iz + k, seed), dx - 1, dy, dz - k);
    float n01 = Grad(Hash(ix, iy + 1, iz + k, seed), dx, dy - 1, dz - k);
    float n11 = Grad(Hash(ix + 1, iy + 1, iz + k, seed), dx - 1, dy - 1, dz - k);
    layer[k] = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
  }
  return Lerp(layer[0], layer[1], w);
}

float Fbm(float x, float y, int octaves, uint32_t seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * Noise(x, y, seed + i * 131u);
    total += amplitude;
    amplitude *= gain;
    // Rotate a little between octaves so the grid does not line up.
    float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
    // The row (1.6, 1.2) has length 2, so the turn also doubles the frequency. The shift moves the
    // origin, where every octave would otherwise be 0.
    x = nx + 17.3f;
    y = ny + 9.1f;
  }
  // Two octaves at gain 0.5 divide by 1.5; octaves must be at least 1, or this is 0 / 0.
  return sum / total;
}

float Fbm(float x, float y, float z, int octaves, uint32_t seed, float gain) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * Noise(x, y, z, seed + i * 131u);
    total += amplitude;
    amplitude *= gain;
    x = x * 2.03f + 5.1f;
    y = y * 2.03f + 1.7f;
    z = z * 2.03f + 3.3f;
  }
  return sum / total;
}

float Ridged(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    float n = 1 - std::fabs(Noise(x, y, seed + i * 71u));
    // Squares n and scales it by the previous octave's weight, so detail gathers on crests and
    // fades in valleys: n = 0.5 at weight 1 becomes 0.25, and the next weight is 0.5.
    n *= n * weight;
    weight = std::fmin(1.0f, n * 2);
    sum += n * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    float nx = 1.7f * x + 1.1f * y, ny = -1.1f * x + 1.7f * y;
    x = nx + 3.7f;
    y = ny + 11.9f;
  }
  return sum / total;
}

Cell Cellular(float x, float y, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  Cell cell;
  cell.nearest = cell.second = 1e9f;
  // Each cell holds one point, and a neighbour's may be closer than the own cell's, so all nine
  // are searched.
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      uint32_t h = Hash(ix + i, iy + j, seed);
      // Hashing again for y keeps it from equalling the x offset.
      float px = ix + i + Unit(h), py = iy + j + Unit(Hash(h));
      float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < cell.nearest) {
        // The old nearest must move down before it is overwritten: distances 0.6, 0.3, 0.5 end as
        // 0.3 and 0.5.
        cell.second = cell.nearest;
        cell.nearest = d;
        cell.id = h;
        cell.cx = px;
        cell.cy = py;
      } else if (d < cell.second) {
        cell.second = d;
      }
    }
  }
  return cell;
}
