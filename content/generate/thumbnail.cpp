/*
 * Scales a picture to fit inside a frame without distorting it. FramedThumbnail works out the
 * largest size that fits, has Resample produce the picture at that size, centres it on the matte
 * and blends the edge on last. Resample picks its method for the picture as a whole: interpolation
 * when both sides grow, otherwise averaging.
 */
#include "content/generate/thumbnail.h"

#include <algorithm>
#include <cmath>

namespace {

const Color Matte = Rgb(8, 13, 21);
const Color Edge = Rgb(200, 224, 248);

// Averages the source area [x0, x1) x [y0, y1), given in source pixels with fractions: each
// source pixel counts with the part of it that lies inside.
Pixel AreaAverage(const Canvas& source, double x0, double y0, double x1, double y1) {
  Color sum;
  float alpha = 0;
  double total = 0;
  int v0 = static_cast<int>(std::floor(y0)), v1 = static_cast<int>(std::ceil(y1));
  int u0 = static_cast<int>(std::floor(x0)), u1 = static_cast<int>(std::ceil(x1));
  for (int v = v0; v < v1; ++v) {
    // The height of this row that lies inside the area: from 1.5 to 3.25, rows 1, 2 and 3 count
    // 0.5, 1 and 0.25.
    double h = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
    for (int u = u0; u < u1; ++u) {
      double w = std::min<double>(u + 1, x1) - std::max<double>(u, x0);
      float weight = static_cast<float>(w * h);
      // Rounding can push the area's end just past the last pixel, so the indices are held inside
      // the picture.
      const Pixel& p =
          source.at(std::clamp(u, 0, source.width() - 1), std::clamp(v, 0, source.height() - 1));
      sum = Add(sum, Scale(p.color, weight));
      alpha += p.alpha * weight;
      total += weight;
    }
  }
  float n = static_cast<float>(total);
  return Pixel{Scale(sum, 1 / n), alpha / n};
}

}  // namespace

Canvas Resample(const Canvas& picture, int width, int height) {
  Canvas out(width, height);
  // Source pixels per output pixel, so width and height must not be zero.
  double sx = static_cast<double>(picture.width()) / width;
  double sy = static_cast<double>(picture.height()) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (sx < 1 && sy < 1) {
        // The 0.5 aims at the middle of the output pixel; at double size, pixel 0 samples the
        // source at 0.25.
        out.at(x, y) =
            picture.Sample(static_cast<float>((x + 0.5) * sx), static_cast<float>((y + 0.5) * sy));
      } else {
        out.at(x, y) = AreaAverage(picture, x * sx, y * sy, (x + 1) * sx, (y + 1) * sy);
      }
    }
  }
  return out;
}

Canvas FramedThumbnail(const Canvas& picture, int width, int height) {
  Canvas thumb(width, height, Matte, 1);
  if (picture.width() > 0 && picture.height() > 0) {
    // Inside the one-pixel edge, as large as the proportions allow.
    int roomW = width - 2, roomH = height - 2;
    // The tighter side decides. An 800 x 600 picture in a 78 x 58 frame has 76 x 56 to fill; the
    // height limits it to 0.0933, giving 75 x 56.
    double scale = std::min(static_cast<double>(roomW) / picture.width(),
                            static_cast<double>(roomH) / picture.height());
    // A very long, thin picture could round to 0, so at least one pixel is kept. The frame must be
    // at least 3 x 3 for this range to be valid.
    int w = std::clamp(static_cast<int>(std::lround(picture.width() * scale)), 1, roomW);
    int h = std::clamp(static_cast<int>(std::lround(picture.height() * scale)), 1, roomH);
    thumb.Draw(Resample(picture, w, h), 1 + (roomW - w) / 2, 1 + (roomH - h) / 2);
  }
  for (int x = 0; x < width; ++x) {
    thumb.Blend(x, 0, Edge, 0.45f);
    thumb.Blend(x, height - 1, Edge, 0.3f);
  }
  // Leaves out the first and last rows, whose corners would otherwise be blended twice.
  for (int y = 1; y < height - 1; ++y) {
    thumb.Blend(0, y, Edge, 0.4f);
    thumb.Blend(width - 1, y, Edge, 0.3f);
  }
  return thumb;
}
