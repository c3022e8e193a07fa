// Deterministic noise for the procedural pictures. Everything here is a pure function of its
// arguments and a seed, computed with integer hashing, so the same sources give the same
// pictures on every machine and in every thread.
#pragma once

#include <cstdint>

// A 32-bit integer hash (a few rounds of multiply and xor-shift).
uint32_t Hash(uint32_t x);
uint32_t Hash(int x, int y, uint32_t seed);
uint32_t Hash(int x, int y, int z, uint32_t seed);
// The hash as a float in [0, 1).
float Unit(uint32_t h);

// Smooth gradient noise in about [-1, 1], 2D and 3D.
float Noise(float x, float y, uint32_t seed);
float Noise(float x, float y, float z, uint32_t seed);
// Fractal sums of `octaves` layers, each at twice the frequency and `gain` times the
// amplitude of the one before; normalised to about [-1, 1].
float Fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
float Fbm(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);
// Ridged fractal: sharp crests where the noise crosses zero; about [0, 1].
float Ridged(float x, float y, int octaves, uint32_t seed);

// Cellular noise: distances to the nearest and second-nearest feature point of a jittered
// grid, and the hash of the nearest point's cell (to colour cells).
struct Cell {
  float nearest = 0;
  float second = 0;
  uint32_t id = 0;
  float cx = 0, cy = 0;  // the nearest feature point
};
Cell Cellular(float x, float y, uint32_t seed);

// A small deterministic random sequence (for scattering stars and the like).
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() { return state_ = Hash(state_ + 0x9E3779B9u); }
  float Uniform() { return Unit(Next()); }  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint32_t state_;
};
