// A floating-point RGBA picture that the generator paints on. Row 0 is the top row (as a
// painter thinks of it); the TGA writer turns it upside down into the bottom-up rows that
// the viewer expects. Colour values are display values from 0 to 1; alpha is coverage: 1
// where the picture has paint, 0 where it is empty (a keyed image leaves those pixels black).
#pragma once

#include <cstddef>
#include <vector>

struct Color {
  float r = 0, g = 0, b = 0;
};

Color Rgb(int r, int g, int b);  // from 8-bit components
Color Mix(Color a, Color b, float t);
Color Scale(Color c, float k);
Color Add(Color a, Color b);
Color Multiply(Color a, Color b);

struct Pixel {
  Color color;
  float alpha = 0;
};

class Canvas {
 public:
  Canvas() = default;
  // Every pixel starts as `ground` with alpha `alpha`: a picture starts opaque, a keyed
  // image starts empty over the colour that will lie behind it on screen.
  Canvas(int width, int height, Color ground = {}, float alpha = 1);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Paints colour c over the pixel with opacity a (0..1); outside pixels are ignored.
  void Blend(int x, int y, Color c, float a);
  // Sets colour and alpha outright.
  void Set(int x, int y, Color c, float alpha = 1);
  // Copies another canvas onto this one with its top-left corner at (x, y), blending by its
  // alpha times `opacity`.
  void Draw(const Canvas& source, int x, int y, float opacity = 1);

  // Bilinear sample at continuous coordinates (pixel centres at +0.5), clamped at the edges.
  Pixel Sample(float x, float y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

// Box-filtered reduction: each output pixel averages the source area it covers.
Canvas Downscale(const Canvas& source, int width, int height);
// The part of `source` with its top-left corner at (x, y), of the given size.
Canvas Crop(const Canvas& source, int x, int y, int width, int height);
// Gaussian-like blur (three box passes) of colour and alpha, radius in pixels.
Canvas Blur(const Canvas& source, int radius);
