// Ray-traced scenes: mirror spheres on a checkered floor, a hall of marble lit through its
// windows, and an endless grid of columns. Light is computed in linear units and tone-mapped
// at the end; every pixel averages 2 x 2 rays.
#include <cmath>
#include <vector>

#include "content/generate/noise.h"
#include "content/generate/pictures.h"
#include "content/generate/vec3.h"

namespace {

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Renders `trace(ray)` through a camera, 2 x 2 rays per pixel.
template <class Trace>
Canvas RenderScene(int width, int height, const Camera& camera, float exposure, Trace trace) {
  Canvas c(width, height);
  const float half = height / 2.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Vec3 sum;
      for (int s = 0; s < 4; ++s) {
        float u = (x + 0.25f + 0.5f * (s & 1) - width / 2.0f) / half;
        float v = (half - (y + 0.25f + 0.5f * (s >> 1))) / half;
        sum = sum + trace(camera.Ray(u, v));
      }
      c.Set(x, y, ToneMap(sum * 0.25f, exposure));
    }
  }
  return c;
}

// ---- Chrome spheres -------------------------------------------------------------------

struct Sphere {
  Vec3 centre;
  float radius;
  Vec3 albedo;
  float mirror;  // share of reflected light at normal incidence
  float shine;   // specular exponent
};

const Vec3 SunDirection = Normalize(Vec3{-0.6f, 0.55f, -0.45f});
const Vec3 SunLight = {2.6f, 2.3f, 1.9f};

// Distance along the ray to the sphere, or a negative value when it misses.
float HitSphere(const Sphere& s, Vec3 origin, Vec3 dir) {
  Vec3 oc = origin - s.centre;
  float b = Dot(oc, dir);
  float c = Dot(oc, oc) - s.radius * s.radius;
  float h = b * b - c;
  if (h < 0) return -1;
  h = std::sqrt(h);
  float t = -b - h;
  if (t > 1e-3f) return t;
  t = -b + h;
  return t > 1e-3f ? t : -1;
}

Vec3 Sky(Vec3 dir) {
  float up = std::max(dir.y, 0.0f);
  Vec3 horizon{0.75f, 0.7f, 0.7f}, zenith{0.05f, 0.14f, 0.45f};
  float k = std::pow(up, 0.4f);
  Vec3 sky = horizon * (1 - k) + zenith * k;
  float sun = std::max(Dot(dir, SunDirection), 0.0f);
  sky = sky + Vec3{1.4f, 1.0f, 0.6f} * std::pow(sun, 12.0f) * 0.6f;
  sky = sky + Vec3{20, 17, 12} * std::pow(sun, 2000.0f);
  return sky;
}

class SphereScene {
 public:
  SphereScene() {
    spheres_ = {
        {{0.0f, 1.0f, 0.4f}, 1.0f, {0.95f, 0.95f, 0.97f}, 0.85f, 200},
        {{-2.3f, 0.62f, 1.2f}, 0.62f, {0.9f, 0.92f, 1.0f}, 0.8f, 200},
        {{2.05f, 0.7f, -0.2f}, 0.7f, {0.75f, 0.08f, 0.06f}, 0.12f, 60},
        {{1.05f, 0.36f, -1.55f}, 0.36f, {1.0f, 0.72f, 0.3f}, 0.7f, 120},
        {{-1.15f, 0.42f, -1.45f}, 0.42f, {0.1f, 0.3f, 0.85f}, 0.15f, 80},
        {{3.6f, 0.5f, 2.4f}, 0.5f, {0.95f, 0.95f, 0.97f}, 0.85f, 200},
        {{-0.55f, 0.22f, -2.3f}, 0.22f, {0.2f, 0.7f, 0.3f}, 0.2f, 80},
    };
  }

  Vec3 Trace(Vec3 origin, Vec3 dir, int depth) const {
    float best = 1e9f;
    const Sphere* hit = nullptr;
    for (const Sphere& s : spheres_) {
      float t = HitSphere(s, origin, dir);
      if (t > 0 && t < best) {
        best = t;
        hit = &s;
      }
    }
    float floorT = dir.y < 0 ? -origin.y / dir.y : -1;
    if (floorT > 1e-3f && floorT < best) return Floor(origin + dir * floorT, dir, floorT, depth);
    if (!hit) return Sky(dir);
    Vec3 p = origin + dir * best;
    Vec3 n = Normalize(p - hit->centre);
    return Surface(p, n, dir, hit->albedo, hit->mirror, hit->shine, depth);
  }

 private:
  // Soft shadow towards the sun: how close the shadow ray passes to each sphere, against a
  // penumbra that widens with the distance travelled.
  float Shadow(Vec3 p) const {
    float light = 1;
    for (const Sphere& s : spheres_) {
      Vec3 oc = s.centre - p;
      float along = Dot(oc, SunDirection);
      if (along <= 0) continue;
      float miss = Length(oc - SunDirection * along) - s.radius;
      light = std::min(light, SmoothStep(-0.02f, 0.05f + 0.09f * along, miss));
    }
    return light;
  }

  // Ambient light blocked by the spheres near a point (a sphere's solid angle seen along the
  // normal).
  float Occlusion(Vec3 p, Vec3 n) const {
    float occ = 0;
    for (const Sphere& s : spheres_) {
      Vec3 r = s.centre - p;
      float l = Length(r);
      occ += std::max(Dot(n, r) / l, 0.0f) * (s.radius * s.radius) / (l * l);
    }
    return std::clamp(1 - occ, 0.0f, 1.0f);
  }

  Vec3 Surface(Vec3 p, Vec3 n, Vec3 dir, Vec3 albedo, float mirror, float shine, int depth) const {
    float diffuse = std::max(Dot(n, SunDirection), 0.0f) * Shadow(p);
    Vec3 halfway = Normalize(SunDirection - dir);
    float specular = std::pow(std::max(Dot(n, halfway), 0.0f), shine) * Shadow(p);
    float ambient = (0.55f + 0.45f * n.y) * Occlusion(p, n);
    Vec3 light = Vec3{SunLight.x * diffuse, SunLight.y * diffuse, SunLight.z * diffuse} +
                 Vec3{0.32f, 0.38f, 0.5f} * ambient;
    Vec3 color{albedo.x * light.x, albedo.y * light.y, albedo.z * light.z};
    // Schlick's approximation: surfaces reflect more at grazing angles.
    float cosine = std::max(-Dot(dir, n), 0.0f);
    float fresnel = mirror + (1 - mirror) * std::pow(1 - cosine, 5.0f) * 0.6f;
    if (depth < 4) {
      Vec3 reflected = Trace(p + n * 1e-3f, Reflect(dir, n), depth + 1);
      Vec3 tinted{reflected.x * (mirror > 0.5f ? albedo.x : 1),
                  reflected.y * (mirror > 0.5f ? albedo.y : 1),
                  reflected.z * (mirror > 0.5f ? albedo.z : 1)};
      color = color * (1 - fresnel) + tinted * fresnel;
    }
    return color + SunLight * (specular * 0.8f);
  }

  Vec3 Floor(Vec3 p, Vec3 dir, float t, int depth) const {
    int check = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
    // Fade the squares' contrast with distance, where they would alias into moire.
    float fade = std::exp(-t * 0.03f);
    Vec3 light{0.62f, 0.6f, 0.56f}, dark{0.03f, 0.035f, 0.05f};
    Vec3 mid = (light + dark) * 0.5f;
    Vec3 albedo = mid + ((check ? light : dark) - mid) * fade;
    Vec3 color = Surface(p, Vec3{0, 1, 0}, dir, albedo, 0.18f, 40, depth);
    // Haze towards the horizon.
    float haze = 1 - std::exp(-t * 0.02f);
    return color * (1 - haze) + Sky(Vec3{dir.x, 0.02f, dir.z}) * haze;
  }

  std::vector<Sphere> spheres_;
};

// ---- Infinite columns -----------------------------------------------------------------

// A column stands at the centre of every 4 x 4 cell of the ground, rising out of sight; the
// camera stands at a cell corner. A ray walks the cells it crosses (a grid traversal),
// testing only the column of each, so the grid can be endless.
class ColumnScene {
 public:
  Vec3 Trace(Vec3 origin, Vec3 dir) const {
    float t;
    Vec3 n;
    bool column = HitColumns(origin, dir, &t, &n);
    float floorT = dir.y < 0 ? -origin.y / dir.y : -1;
    if (floorT > 0 && (!column || floorT < t)) {
      Vec3 p = origin + dir * floorT;
      return Fog(FloorColor(p), dir, floorT);
    }
    if (!column) return Sky(dir);
    Vec3 p = origin + dir * t;
    return Fog(ColumnColor(p, n, dir), dir, t);
  }

 private:
  static constexpr float Cell = 4.0f;
  static constexpr float Radius = 0.55f;
  static constexpr float Height = 1e9f;        // they rise out of sight
  static constexpr float ShadowReach = 14.0f;  // beyond this the light is let through

  // The sun is low behind the camera: the columns' faces catch its gold, and ahead the sky
  // shows the pink band opposite a setting sun above a deepening blue.
  static Vec3 LightDir() { return Normalize(Vec3{-0.5f, 0.62f, -0.6f}); }

  static Vec3 Sky(Vec3 dir) {
    float up = std::clamp(dir.y, 0.0f, 1.0f);
    float band = std::exp(-up * 9);
    Vec3 blue = Vec3{0.12f, 0.2f, 0.48f} * (1 - up) + Vec3{0.02f, 0.04f, 0.16f} * up;
    return blue + Vec3{0.75f, 0.42f, 0.45f} * band;
  }

  bool HitColumns(Vec3 o, Vec3 d, float* tOut, Vec3* nOut, float reach = 1e9f) const {
    int cx = static_cast<int>(std::floor(o.x / Cell)),
        cz = static_cast<int>(std::floor(o.z / Cell));
    int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
    float nextX = ((cx + (stepX > 0 ? 1 : 0)) * Cell - o.x) / (d.x != 0 ? d.x : 1e-9f);
    float nextZ = ((cz + (stepZ > 0 ? 1 : 0)) * Cell - o.z) / (d.z != 0 ? d.z : 1e-9f);
    float deltaX = std::fabs(Cell / (d.x != 0 ? d.x : 1e-9f));
    float deltaZ = std::fabs(Cell / (d.z != 0 ? d.z : 1e-9f));
    for (int i = 0; i < 160; ++i) {
      // The column of this cell: a circle in the ground plane, a ray-circle intersection.
      float px = (cx + 0.5f) * Cell, pz = (cz + 0.5f) * Cell;
      float ox = o.x - px, oz = o.z - pz;
      float a = d.x * d.x + d.z * d.z;
      float b = ox * d.x + oz * d.z;
      float c = ox * ox + oz * oz - Radius * Radius;
      float h = b * b - a * c;
      if (h >= 0) {
        float t = (-b - std::sqrt(h)) / a;
        float y = o.y + d.y * t;
        if (t > 1e-3f && t < reach && y < Height) {
          *tOut = t;
          Vec3 p = o + d * t;
          *nOut = Normalize(Vec3{p.x - px, 0, p.z - pz});
          return true;
        }
      }
      if (nextX < nextZ) {
        nextX += deltaX;
        cx += stepX;
      } else {
        nextZ += deltaZ;
        cz += stepZ;
      }
      float next = std::min(nextX, nextZ);
      if (o.y + d.y * next < 0 || next > reach) return false;  // below the floor, or too far
    }
    return false;
  }

  Vec3 ColumnColor(Vec3 p, Vec3 n, Vec3 dir) const {
    // Flutes: twenty-four grooves round the shaft bend the normal; a plinth and a capital band.
    float angle = std::atan2(n.z, n.x);
    float groove = std::sin(angle * 24);
    Vec3 tangent{-n.z, 0, n.x};
    Vec3 bent = Normalize(n + tangent * (groove * 0.18f));
    bool band = p.y < 0.45f || std::fmod(p.y, 3.2f) < 0.14f;
    if (band) bent = n;
    Vec3 stone{0.86f, 0.8f, 0.7f};
    float grain = 0.9f + 0.1f * Noise(p.x * 3 + p.z * 3, p.y * 3, 5u);
    float diffuse = std::max(Dot(bent, LightDir()), 0.0f);
    float ambient = 0.35f + 0.65f * std::clamp(p.y / 8, 0.0f, 1.0f);
    float specular = std::pow(std::max(Dot(Reflect(dir, bent), LightDir()), 0.0f), 30.0f) * 0.25f;
    // The shafts are not shadowed by each other (in an endless grid every one would be);
    // only their feet darken a little, where the floor hides the sky.
    float feet = 0.55f + 0.45f * std::clamp(p.y / 1.5f, 0.0f, 1.0f);
    Vec3 light = Vec3{2.3f, 1.6f, 0.85f} * (diffuse * feet) + Vec3{0.1f, 0.13f, 0.26f} * ambient;
    return Vec3{stone.x * light.x, stone.y * light.y, stone.z * light.z} * grain +
           Vec3{1, 0.9f, 0.7f} * specular;
  }

  Vec3 FloorColor(Vec3 p) const {
    // Polished stone tiles, two per cell, with thin joints; they mirror the columns.
    float fx = p.x - std::floor(p.x), fz = p.z - std::floor(p.z);
    bool joint = fx < 0.02f || fz < 0.02f;
    int check = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
    Vec3 tile = check ? Vec3{0.36f, 0.33f, 0.3f} : Vec3{0.12f, 0.12f, 0.14f};
    if (joint) tile = Vec3{0.04f, 0.04f, 0.04f};
    // Shadows of the columns: walk from the floor point towards the light.
    Vec3 l = LightDir();
    float t;
    Vec3 n;
    float lit = HitColumns(p + Vec3{0, 1e-3f, 0}, l, &t, &n, ShadowReach) ? 0.0f : l.y;
    // Darker round the foot of the column of this cell, where less sky reaches.
    float cx = (std::floor(p.x / Cell) + 0.5f) * Cell, cz = (std::floor(p.z / Cell) + 0.5f) * Cell;
    float d = std::sqrt((p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz));
    float occlusion = 0.45f + 0.55f * SmoothStep(Radius, Radius + 1.2f, d);
    return Vec3{tile.x * 2.3f * lit, tile.y * 1.6f * lit, tile.z * 0.85f * lit} * occlusion +
           Vec3{tile.x * 0.12f, tile.y * 0.16f, tile.z * 0.3f} * occlusion;
  }

  // Dusk haze the colour of the sky at the horizon: the columns melt into it with distance.
  Vec3 Fog(Vec3 color, Vec3 dir, float t) const {
    Vec3 fog = Vec3{0.26f, 0.2f, 0.36f} + Vec3{0.2f, 0.1f, 0.1f} * std::exp(-std::fabs(dir.y) * 6);
    float amount = 1 - std::exp(-t * 0.02f);
    return color * (1 - amount) + fog * amount;
  }
};

// ---- Marble hall ----------------------------------------------------------------------

// A long hall (x from -5 to 5, floor at y 0, ceiling at 6) with two rows of columns, its
// right wall pierced by tall arched windows. The low sun shines in through them: a floor
// point is lit when its ray towards the sun leaves through a window and meets no column.
class HallScene {
 public:
  Vec3 Trace(Vec3 o, Vec3 d, int depth) const {
    float best = 1e9f;
    int what = 0;  // 1 floor, 2 ceiling, 3 left wall, 4 right wall, 5 column, 6 far wall
    Vec3 normal;
    auto consider = [&](float t, int kind, Vec3 n) {
      if (t > 1e-3f && t < best) {
        best = t;
        what = kind;
        normal = n;
      }
    };
    if (d.y < 0) consider(-o.y / d.y, 1, {0, 1, 0});
    if (d.y > 0) consider((Ceiling - o.y) / d.y, 2, {0, -1, 0});
    if (d.x < 0) consider((-HalfWidth - o.x) / d.x, 3, {1, 0, 0});
    if (d.x > 0) {
      float t = (HalfWidth - o.x) / d.x;
      Vec3 p = o + d * t;
      if (!InWindow(p.z, p.y)) consider(t, 4, {-1, 0, 0});
    }
    if (d.z > 0) consider((FarWall - o.z) / d.z, 6, {0, 0, -1});
    float tc = 0;
    Vec3 nc;
    if (HitColumn(o, d, &tc, &nc)) consider(tc, 5, nc);

    if (what == 0) return Outside(d);
    Vec3 p = o + d * best;
    Vec3 color;
    switch (what) {
      case 1:
        color = FloorColor(p, d, depth);
        break;
      case 2:
        color = CeilingColor(p);
        break;
      case 5:
        color = Lit(p, normal, Marble(p.x * 1.7f + p.z, p.y * 0.6f, 0.8f));
        break;
      case 6:
        color = Lit(p, normal, Vec3{0.5f, 0.44f, 0.36f});
        break;
      default:
        color = Lit(p, normal, WallColor(p));
        break;
    }
    float haze = 1 - std::exp(-best * 0.012f);
    color = color * (1 - haze) + Vec3{0.22f, 0.16f, 0.11f} * haze;
    return depth == 0 ? color + Shafts(o, d, best) : color;
  }

 private:
  static constexpr float HalfWidth = 5.0f;
  static constexpr float Ceiling = 6.5f;
  static constexpr float FarWall = 44.0f;
  static constexpr float ColumnX = 3.0f;
  static constexpr float ColumnRadius = 0.42f;
  static constexpr float Spacing = 4.0f;

  static Vec3 SunDir() { return Normalize(Vec3{0.78f, 0.42f, 0.22f}); }
  static Vec3 SunLight() { return Vec3{5.0f, 3.6f, 2.2f}; }

  // Tall windows between the columns: 2 wide, from 1 to 4 high, topped by a half circle.
  static bool InWindow(float z, float y) {
    float cell = z - std::floor(z / Spacing) * Spacing - Spacing / 2;  // -2..2 around the gap
    if (std::fabs(cell) > 1.0f || y < 1.0f) return false;
    if (y < 4.0f) return true;
    return cell * cell + (y - 4.0f) * (y - 4.0f) < 1.0f;
  }

  bool HitColumn(Vec3 o, Vec3 d, float* tOut, Vec3* nOut) const {
    bool hit = false;
    for (int side = -1; side <= 1; side += 2) {
      for (int k = 0; k < 11; ++k) {
        float cx = side * ColumnX, cz = k * Spacing;
        float ox = o.x - cx, oz = o.z - cz;
        float a = d.x * d.x + d.z * d.z;
        float b = ox * d.x + oz * d.z;
        float c = ox * ox + oz * oz - ColumnRadius * ColumnRadius;
        float h = b * b - a * c;
        if (h < 0 || a == 0) continue;
        float t = (-b - std::sqrt(h)) / a;
        if (t > 1e-3f && (!hit || t < *tOut)) {
          Vec3 p = o + d * t;
          if (p.y < 0 || p.y > Ceiling) continue;
          *tOut = t;
          *nOut = Normalize(Vec3{p.x - cx, 0, p.z - cz});
          hit = true;
        }
      }
    }
    return hit;
  }

  // Sunlight reaching a point: through a window of the right wall, past the columns.
  float Sun(Vec3 p) const {
    Vec3 s = SunDir();
    float t = (HalfWidth - p.x) / s.x;
    Vec3 w = p + s * t;
    if (!InWindow(w.z, w.y)) return 0;
    float tc = 0;
    Vec3 nc;
    if (HitColumn(p, s, &tc, &nc) && tc < t) return 0;
    return 1;
  }

  // Light thrown about the hall by the sunlit patches: warm, strongest low down.
  static Vec3 Bounce(Vec3 p) {
    return Vec3{0.3f, 0.21f, 0.14f} * (0.3f + 0.35f * std::exp(-p.y * 0.4f));
  }

  // Sunbeams: dust in the air glows where the sun shines through it. Samples along the view
  // ray, spaced by a fixed jitter per ray so the beams come out smooth rather than banded.
  Vec3 Shafts(Vec3 o, Vec3 d, float length) const {
    const int samples = 16;
    float reach = std::min(length, 40.0f);
    float jitter =
        Unit(Hash(static_cast<uint32_t>(d.x * 1e6f) ^ Hash(static_cast<uint32_t>(d.y * 1e6f))));
    float sum = 0;
    for (int i = 0; i < samples; ++i) {
      float t = reach * (i + jitter) / samples;
      Vec3 p = o + d * t;
      if (p.x < HalfWidth) sum += Sun(p) * std::exp(-t * 0.05f);
    }
    float forward = 0.6f + 0.8f * std::pow(std::max(Dot(d, SunDir()), 0.0f), 4.0f);
    return Vec3{0.9f, 0.65f, 0.4f} * (sum / samples * reach * 0.045f * forward);
  }

  // A coffered ceiling: beams across the hall every four units and along it over the columns.
  Vec3 CeilingColor(Vec3 p) const {
    float across = std::fabs(p.z / Spacing - std::round(p.z / Spacing));
    bool beam = across < 0.06f || std::fabs(std::fabs(p.x) - ColumnX) < 0.3f;
    Vec3 albedo = beam ? Vec3{0.45f, 0.34f, 0.24f} : Vec3{0.2f, 0.14f, 0.1f};
    return Lit(p, Vec3{0, -1, 0}, albedo);
  }

  // Plaster walls with a dark wainscot below a rail.
  static Vec3 WallColor(Vec3 p) {
    if (p.y < 1.1f)
      return std::fabs(p.y - 1.05f) < 0.05f ? Vec3{0.3f, 0.24f, 0.18f} : Vec3{0.28f, 0.2f, 0.14f};
    return Vec3{0.62f, 0.52f, 0.4f};
  }

  Vec3 Lit(Vec3 p, Vec3 n, Vec3 albedo) const {
    float direct = std::max(Dot(n, SunDir()), 0.0f) * Sun(p + n * 1e-3f);
    Vec3 light = SunLight() * direct + Bounce(p);
    return Vec3{albedo.x * light.x, albedo.y * light.y, albedo.z * light.z};
  }

  // White marble with grey-green veins: turbulence bent into thin lines.
  static Vec3 Marble(float u, float v, float scale) {
    float turbulence = std::fabs(Fbm(u * scale, v * scale, 5, 31u)) * 6;
    float vein = std::pow(std::fabs(std::sin(u * 1.3f + v * 0.7f + turbulence)), 0.35f);
    return Vec3{0.86f, 0.85f, 0.82f} * vein + Vec3{0.25f, 0.28f, 0.26f} * (1 - vein);
  }

  Vec3 FloorColor(Vec3 p, Vec3 d, int depth) const {
    // Large slabs, alternately veined along and across.
    int slab =
        (static_cast<int>(std::floor(p.x / 2.5f)) + static_cast<int>(std::floor(p.z / 2.5f))) & 1;
    Vec3 albedo = slab ? Marble(p.x, p.z, 0.7f) : Marble(p.z + 9, p.x, 0.7f) * 0.82f;
    float jx = std::fabs(p.x / 2.5f - std::round(p.x / 2.5f));
    float jz = std::fabs(p.z / 2.5f - std::round(p.z / 2.5f));
    if (jx < 0.006f || jz < 0.006f) albedo = albedo * 0.5f;
    Vec3 color = Lit(p, Vec3{0, 1, 0}, albedo);
    if (depth < 1) {
      Vec3 r = Trace(p, Reflect(d, Vec3{0, 1, 0}), depth + 1);
      float fresnel = 0.08f + 0.5f * std::pow(1 - std::fabs(d.y), 5.0f);
      color = color * (1 - fresnel) + r * fresnel;
    }
    return color;
  }

  // Through a window: bright sky with the sun's glare.
  static Vec3 Outside(Vec3 d) {
    float sun = std::max(Dot(d, SunDir()), 0.0f);
    return Vec3{1.6f, 1.5f, 1.6f} + Vec3{6, 4, 2} * std::pow(sun, 40.0f);
  }
};

}  // namespace

Canvas PaintChromeSpheres(int width, int height) {
  SphereScene scene;
  Camera camera({0.4f, 1.55f, -6.2f}, {0.1f, 0.75f, 0.4f}, 1.7f);
  return RenderScene(width, height, camera, 1.1f,
                     [&](Vec3 dir) { return scene.Trace(camera.eye, dir, 0); });
}

Canvas PaintMarbleHall(int width, int height) {
  HallScene scene;
  Camera camera({-1.2f, 1.6f, -3.0f}, {0.6f, 2.2f, 20.0f}, 1.15f);
  return RenderScene(width, height, camera, 0.9f,
                     [&](Vec3 dir) { return scene.Trace(camera.eye, dir, 0); });
}

Canvas PaintColumns(int width, int height) {
  ColumnScene scene;
  Camera camera({0.0f, 1.7f, 0.0f}, {5.0f, 3.6f, 14.0f}, 1.2f);
  return RenderScene(width, height, camera, 0.8f,
                     [&](Vec3 dir) { return scene.Trace(camera.eye, dir); });
}
