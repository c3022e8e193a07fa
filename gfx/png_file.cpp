/*
 * Encodes pixels through libpng's row-by-row calls and decodes files through its simplified
 * png_image interface. Writing expects the bottom row first in memory while reading returns the
 * top row first, so pixels written and read back come out vertically flipped.
 */
#include "gfx/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>

// libpng reports errors by long-jumping back here; nothing with a destructor lives in between.
bool WritePngRows(FILE* file, uint32_t width, uint32_t height, const uint8_t* rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Set before any output call, so a later libpng error lands here and both structs are freed.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row 0 is the picture's bottom row; a PNG starts with the top row.
  size_t stride = size_t{width} * 4;
  // Testing before decrementing keeps the unsigned counter from wrapping: height 3 writes rows 2,
  // 1, 0.
  for (uint32_t row = height; row-- > 0;) png_write_row(png, rgba + row * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPngFile(const std::string& path, uint32_t* width, uint32_t* height,
                 std::vector<uint8_t>* rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba->assign(PNG_IMAGE_SIZE(image), 0);
  // Stride 0 means tightly packed rows, top first. On failure the sizes stay untouched, but rgba
  // has already been resized.
  if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *width = image.width;
  *height = image.height;
  return true;
}
