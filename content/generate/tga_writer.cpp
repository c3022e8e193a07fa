#include "content/generate/tga_writer.h"

#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutHeader(std::vector<uint8_t>& out, const Image8& image, TgaFormat format) {
  out.push_back(0);  // no image ID
  out.push_back(0);  // no colour map
  out.push_back(static_cast<uint8_t>(format.type));
  out.insert(out.end(), 5, 0);  // colour-map fields (first index, length, entry size)
  Put16(out, 0);                // x origin
  Put16(out, 0);                // y origin
  Put16(out, image.width);
  Put16(out, image.height);
  out.push_back(static_cast<uint8_t>(format.depth));
  out.push_back(format.depth == 32 ? 8 : 0);  // alpha bits; origin bottom-left
}

// The stored bytes of the pixel at column x of stored row `row` (row 0 = bottom).
void StoredPixel(const Image8& image, int depth, int x, int row, uint8_t* out) {
  const uint8_t* p =
      &image.rgba[(static_cast<size_t>(image.height - 1 - row) * image.width + x) * 4];
  out[0] = p[2];
  out[1] = p[1];
  out[2] = p[0];
  if (depth == 32) out[3] = p[3];
}

void PutRleRow(std::vector<uint8_t>& out, const Image8& image, int depth, int row) {
  const int size = depth / 8;
  std::vector<uint8_t> line(static_cast<size_t>(image.width) * size);
  for (int x = 0; x < image.width; ++x) StoredPixel(image, depth, x, row, &line[x * size]);
  auto same = [&](int a, int b) {
    return std::memcmp(&line[a * size], &line[b * size], size) == 0;
  };

  int x = 0;
  while (x < image.width) {
    // Length of the run of equal pixels starting at x (at most 128).
    int run = 1;
    while (x + run < image.width && run < 128 && same(x, x + run)) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), &line[x * size], &line[x * size] + size);
      x += run;
      continue;
    }
    // A literal packet up to the next pair of equal pixels.
    int count = 1;
    while (x + count < image.width && count < 128 &&
           !(x + count + 1 < image.width && same(x + count, x + count + 1))) {
      ++count;
    }
    out.push_back(static_cast<uint8_t>(count - 1));
    out.insert(out.end(), &line[x * size], &line[(x + count) * size]);
    x += count;
  }
}

}  // namespace

std::vector<uint8_t> EncodeTga(const Image8& image, TgaFormat format) {
  std::vector<uint8_t> out;
  PutHeader(out, image, format);
  const int size = format.depth / 8;
  for (int row = 0; row < image.height; ++row) {
    if (format.type == TgaType::Rle) {
      PutRleRow(out, image, format.depth, row);
      continue;
    }
    for (int x = 0; x < image.width; ++x) {
      uint8_t pixel[4];
      StoredPixel(image, format.depth, x, row, pixel);
      out.insert(out.end(), pixel, pixel + size);
    }
  }
  return out;
}
