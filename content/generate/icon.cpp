// zyticon: draws the viewer's icon with the pack's theme, at the sizes desktops ask for.
//
//   zyticon OUTDIR SIZE...
//
// Writes OUTDIR/SIZExSIZE/zytpack.png for each SIZE: a glass tile with a steel edge, holding
// a framed landscape under an amber sun, and a note below it for the music. Every shape is
// drawn at the size itself (the distance functions give smooth edges at any size), so small
// icons stay crisp instead of being shrunk from a large one.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/generate/canvas.h"
#include "content/generate/draw.h"
#include "content/generate/theme.h"

namespace {

using namespace theme;

Canvas DrawIcon(int size) {
  const float s = static_cast<float>(size);
  const float unit = s / 64;  // the drawing is laid out on a 64-unit grid
  Canvas canvas(size, size, {}, 0);

  // The tile: glass darkening downwards, with a steel edge at least a pixel wide.
  RoundBox tile{1 * unit, 1 * unit, 62 * unit, 62 * unit, 12 * unit};
  FillShape(canvas, tile.Bounds(), tile,
            [&](float, float y) { return Mix(SkyBottom, SkyTop, y / s); });
  StrokeShape(canvas, tile.Bounds(), tile, std::max(1.0f, 2 * unit), std::max(0.5f, unit),
              [&](float, float y) { return Mix(EdgeLight, EdgeDark, y / s); });

  // The picture: a well with hills under a sun.
  RoundBox well{10 * unit, 9 * unit, 44 * unit, 32 * unit, 3 * unit};
  FillShape(canvas, well.Bounds(), well,
            [&](float, float y) { return Mix(SteelDark, Glass, (y - 9 * unit) / (32 * unit)); });
  Disc sun{40 * unit, 20 * unit, 6 * unit};
  FillShape(
      canvas, sun.Bounds(), [&](float x, float y) { return std::max(sun(x, y), well(x, y)); },
      [&](float, float) { return Amber; });
  Polygon hill{{10 * unit, 28 * unit, 46 * unit}, {41 * unit, 22 * unit, 41 * unit}};
  FillShape(
      canvas, well.Bounds(), [&](float x, float y) { return std::max(hill(x, y), well(x, y)); },
      [&](float, float) { return Steel; });
  Polygon ridge{{26 * unit, 42 * unit, 54 * unit}, {41 * unit, 27 * unit, 41 * unit}};
  FillShape(
      canvas, well.Bounds(), [&](float x, float y) { return std::max(ridge(x, y), well(x, y)); },
      [&](float, float) { return IceDim; });
  StrokeShape(canvas, well.Bounds(), well, std::max(1.0f, 1.5f * unit), 0,
              [&](float, float) { return Ice; });

  // The note: a head and a stem with a flag.
  Disc head{24 * unit, 52 * unit, 4.5f * unit};
  FillShape(canvas, head.Bounds(), head, [&](float, float) { return AmberLight; });
  RoundBox stem{27 * unit, 43 * unit, 2.5f * unit, 10 * unit, 0.5f * unit};
  FillShape(canvas, stem.Bounds(), stem, [&](float, float) { return AmberLight; });
  Polygon flag{{27 * unit, 36 * unit, 29.5f * unit}, {43 * unit, 47 * unit, 47 * unit}};
  FillShape(canvas, flag.Bounds(), flag, [&](float, float) { return AmberLight; });
  return canvas;
}

uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// An 8-bit RGBA PNG, straight (not premultiplied) alpha, rows from the top.
bool WritePng(const Canvas& canvas, const std::string& path) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Pixel& p = canvas.at(x, y);
      rgba.insert(rgba.end(),
                  {ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.alpha)});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "zyticon: cannot write %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zyticon OUTDIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "zyticon: a size from 8 to 1024, not '%s'\n", argv[i]);
      return 2;
    }
    std::string folder = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!WritePng(DrawIcon(size), folder + "/zytpack.png")) return 1;
  }
  return 0;
}
