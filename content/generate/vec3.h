// A small 3D vector for the ray-traced and ray-cast pictures.
#pragma once

#include <algorithm>
#include <cmath>

#include "content/generate/canvas.h"

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
inline Vec3 operator*(Vec3 a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
inline Vec3 operator*(float k, Vec3 a) {
  return a * k;
}
inline float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}
inline Vec3 Normalize(Vec3 a) {
  return a * (1.0f / Length(a));
}
inline Vec3 Reflect(Vec3 d, Vec3 n) {
  return d - n * (2 * Dot(d, n));
}

inline Color ToColor(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromColor(Color c) {
  return {c.r, c.g, c.b};
}

// A pinhole camera at `eye` looking at `target`; Ray(u, v) gives the direction through the
// point (u, v) of the image plane, u to the right and v upwards, both in [-1, 1] across the
// height (so u spans more than that on wide pictures). `zoom` is the focal length.
struct Camera {
  Vec3 eye, forward, right, up;
  float zoom;
  Camera(Vec3 eyeAt, Vec3 target, float focal) : eye(eyeAt), zoom(focal) {
    forward = Normalize(target - eye);
    right = Normalize(Cross(Vec3{0, 1, 0}, forward));
    up = Cross(forward, right);
  }
  Vec3 Ray(float u, float v) const { return Normalize(forward * zoom + right * u + up * v); }
};

// Filmic tone curve and display gamma: maps linear light of any strength into the 0..1
// display values the canvas holds, with a soft shoulder for the highlights.
inline Color ToneMap(Vec3 v, float exposure = 1) {
  auto curve = [&](float x) {
    x = std::max(0.0f, x * exposure);
    float y = x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f);
    return std::pow(std::clamp(y, 0.0f, 1.0f), 1 / 2.2f);
  };
  return {curve(v.x), curve(v.y), curve(v.z)};
}
