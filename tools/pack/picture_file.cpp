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

// libpng reads from the bytes in memory through this callback; reading past their end is
// a damaged file.
struct PngBytes {
  const std::vector<uint8_t>* bytes;
  size_t at;
  std::vector<png_bytep> rows;  // where each row of the image goes
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PngBytes*>(png_get_io_ptr(png));
  if (count > source->bytes->size() - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->bytes->data() + source->at, count);
  source->at += count;
}

// Every PNG to 8-bit RGBA: palettes and grey widened, missing alpha opaque, and 16-bit
// channels rounded to the nearest 8-bit level (as image tools reduce them), not cut.
void AskForRgba8(png_structp png, png_infop info) {
  int colour = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// libpng reports errors by long-jumping back here. What changes after the jump point lives in
// memory that libpng holds the address of (the source and its rows), so it is whole after a
// jump and freed as usual.
bool DecodePng(const std::vector<uint8_t>& bytes, Image8* image, std::string* problem) {
  char message[256] = "";
  auto onError = [](png_structp png, png_const_charp what) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 256, "%s", what);
    png_longjmp(png, 1);
  };
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, onError,
                                           [](png_structp, png_const_charp) {});
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *problem = "a PNG that cannot be read: out of memory";
    return false;
  }
  PngBytes source{&bytes, 8, {}};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    *problem = std::string("a damaged PNG: ") + message;
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (width > MostPictureSide || height > MostPictureSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    *problem = "a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels: at most " + std::to_string(MostPictureSide) + " on a side";
    return false;
  }
  AskForRgba8(png, info);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->rgba.assign(size_t{width} * height * 4, 0);
  source.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) source.rows[y] = &image->rgba[size_t{y} * width * 4];
  png_read_image(png, source.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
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

// One CMYK pixel as RGB: each colour is what its ink and the black ink leave of the light,
// (255 - C) x (255 - K) / 255. Adobe's programs store the inks inverted (255 means no ink),
// which their APP14 marker says; then the stored values are the light already.
void CmykToRgb(const uint8_t* cmyk, bool adobeInverted, uint8_t* rgb) {
  int k = adobeInverted ? cmyk[3] : 255 - cmyk[3];
  for (int i = 0; i < 3; ++i) {
    int light = adobeInverted ? cmyk[i] : 255 - cmyk[i];
    rgb[i] = static_cast<uint8_t>((light * k + 127) / 255);
  }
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
  // Grey pictures come out grey in colour; CMYK and YCCK ones (from print work) come out as
  // CMYK, which is turned into RGB here.
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
  int channels = cmyk ? 4 : 3;
  std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
  image->width = width;
  image->height = height;
  image->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  for (int y = 0; y < height; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    uint8_t* out = &image->rgba[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      if (cmyk) {
        CmykToRgb(&row[x * 4], info.saw_Adobe_marker, &out[x * 4]);
        continue;
      }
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
