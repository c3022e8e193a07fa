#include "tools/pack/picture_file.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/tga.h"

namespace {

bool IsPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodePng(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    *problem = std::string("a damaged PNG: ") + png.message;
    return false;
  }
  if (png.width > MostPictureSide || png.height > MostPictureSide) {
    png_image_free(&png);
    *problem = "a PNG of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
               " pixels: at most " + std::to_string(MostPictureSide) + " on a side";
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
    *problem = std::string("a damaged PNG: ") + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

// libjpeg reports errors through a callback that must not return: it jumps back here.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->back, 1);
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  if (setjmp(error.back)) {
    *problem = std::string("a damaged JPEG: ") + error.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (info.image_width > MostPictureSide || info.image_height > MostPictureSide) {
    *problem = "a JPEG of " + std::to_string(info.image_width) + " x " +
               std::to_string(info.image_height) + " pixels: at most " +
               std::to_string(MostPictureSide) + " on a side";
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;  // grey pictures come out grey in colour
  jpeg_start_decompress(&info);
  int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  image->width = width;
  image->height = height;
  image->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  for (int y = 0; y < height; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    uint8_t* out = &image->rgba[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      out[x * 4] = row[x * 3];
      out[x * 4 + 1] = row[x * 3 + 1];
      out[x * 4 + 2] = row[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// TGA through the viewer's decoder, which keeps the stored row order; the descriptor's bit 5
// says whether the first stored row is the top one (it is the bottom one when clear).
bool DecodeTgaPicture(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem) {
  TgaResult decoded = DecodeTgaBlock(bytes.data(), bytes.size(), PixelRule{});
  if (!decoded.Ok()) {
    *problem = TgaProblem(decoded);
    return false;
  }
  uint8_t* pixels = decoded.pixels;
  uint32_t width = decoded.width, height = decoded.height;
  if (width > MostPictureSide || height > MostPictureSide) {
    std::free(pixels);
    *problem = "a TGA of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels: at most " + std::to_string(MostPictureSide) + " on a side";
    return false;
  }
  bool topFirst = (bytes[17] & 0x20) != 0;
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->rgba.resize(size_t{width} * height * 4);
  size_t stride = size_t{width} * 4;
  for (uint32_t row = 0; row < height; ++row) {
    uint32_t from = topFirst ? row : height - 1 - row;
    std::memcpy(&image->rgba[row * stride], pixels + from * stride, stride);
  }
  std::free(pixels);
  return true;
}

// A TGA has no signature: an 18-byte header whose colour-map and image type fields hold
// values a TGA can have.
bool LooksLikeTga(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 18) return false;
  uint8_t mapType = bytes[1], type = bytes[2];
  return mapType <= 1 &&
         (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11);
}

}  // namespace

bool DecodePicture(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem) {
  if (IsPng(bytes)) return DecodePng(bytes, image, problem);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, image, problem);
  if (LooksLikeTga(bytes)) return DecodeTgaPicture(bytes, image, problem);
  *problem = "not a PNG, JPEG or TGA picture";
  return false;
}
