// Textures: upload with padding, textured quads, read-back and replacement.
//
// Drawing relies on the state the viewer sets once: orthographic projection in screen pixels
// with y upwards, depth test off, 2D texturing and alpha blending on, current colour white (so
// that GL_MODULATE shows texels unchanged). Texture row 0 is the image's bottom row.
#include "gfx/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "gfx/textured_quad.h"
#include "gfx/tga.h"
#include "platform/gl_window.h"
#include "platform/texture_readback.h"

namespace {

constexpr uint32_t MinimumSide = 64;
constexpr size_t BytesPerPixel = 4;

// Copies `rows` rows of `width` pixels between blocks whose rows are `fromStride` and
// `toStride` pixels long; row j and column i stay row j and column i.
void CopyRows(const uint8_t* from, uint32_t fromStride, uint8_t* to, uint32_t toStride,
              uint32_t width, uint32_t rows) {
  for (uint32_t j = 0; j < rows; ++j) {
    std::memcpy(to + size_t{j} * toStride * BytesPerPixel,
                from + size_t{j} * fromStride * BytesPerPixel, size_t{width} * BytesPerPixel);
  }
}

// Transparent black for up to ZeroTexels texels of a texture upload.
constexpr uint32_t ZeroTexels = 16384;
const uint8_t Zeros[ZeroTexels * BytesPerPixel] = {};

// Fills a rectangle of the bound texture with transparent black, a tile at a time.
void ClearRectangle(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return;
  uint32_t tileWidth = width < ZeroTexels ? width : ZeroTexels;
  uint32_t tileRows = ZeroTexels / tileWidth;
  for (uint32_t top = 0; top < height; top += tileRows) {
    uint32_t rows = height - top < tileRows ? height - top : tileRows;
    for (uint32_t left = 0; left < width; left += tileWidth) {
      uint32_t columns = width - left < tileWidth ? width - left : tileWidth;
      glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x + left), static_cast<GLint>(y + top),
                      static_cast<GLsizei>(columns), static_cast<GLsizei>(rows), GL_RGBA,
                      GL_UNSIGNED_BYTE, Zeros);
    }
  }
}

// The padding of the bound texture: the columns right of the image beside its rows, and the
// rows above it. Drawing samples the texels next to the image's edges (linear filtering,
// repeating texture coordinates), so they must be transparent black.
void ClearPadding(const Texture& texture) {
  ClearRectangle(texture.width, 0, texture.paddedWidth - texture.width, texture.height);
  ClearRectangle(0, texture.height, texture.paddedWidth, texture.paddedHeight - texture.height);
}

// Forgets OpenGL errors of earlier calls, so that the next check sees only its own. Bounded:
// without a context the error state need not ever clear.
void ClearGLErrors() {
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

Texture::~Texture() {
  std::free(pixels);
  // Global textures are destroyed after the program has returned, when the OpenGL context
  // may be gone already; its textures went with it.
  if (HasGLContext()) ReleaseTexture(*this);
}

void LoadTexture(Texture& texture, const char* archive, const char* name, const PixelRule& rule) {
  // A picture the OpenGL implementation cannot hold is refused before it is decoded.
  PixelRule within = rule;
  within.maxSide = std::min(rule.maxSide, MaxTextureSide());
  TgaResult image = DecodeTga(archive, name, within);
  std::free(texture.pixels);
  texture.pixels = image.pixels;  // null after a failure, which leaves the sizes as they were
  if (image.Ok()) {
    texture.width = image.width;
    texture.height = image.height;
  }
  UploadTexture(texture);
}

void LoadTexture(Texture& texture, const char* archive, const ImageEntry& image) {
  LoadTexture(texture, archive, image.name,
              PixelRule{.alpha = image.alpha, .colourKey = image.keyed});
}

void UploadTexture(Texture& texture) {
  if (texture.pixels == nullptr) return;
  StorageSides(texture, texture.paddedWidth, texture.paddedHeight);
  if (texture.paddedWidth == 0 || texture.paddedHeight == 0) {
    std::free(texture.pixels);
    texture.pixels = nullptr;
    return;
  }

  ClearGLErrors();
  glGenTextures(1, &texture.glName);
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The padded texture is made in place: storage of the padded size (RGBA), the image's
  // rows into its corner straight from the decoded block, and transparent black around
  // them. No padded copy of the image is made.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texture.paddedWidth),
               static_cast<GLsizei>(texture.paddedHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(texture.width),
                  static_cast<GLsizei>(texture.height), GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels);
  ClearPadding(texture);

  std::free(texture.pixels);
  texture.pixels = nullptr;
  // A texture the implementation refused (too large, out of memory) holds no image.
  if (glGetError() != GL_NO_ERROR) {
    ReleaseTexture(texture);
    return;
  }
  texture.hasImage = true;
}

void StorageSides(const Texture& texture, uint32_t& width, uint32_t& height) {
  // The padding column and row must fit too: an image as large as the largest texture keeps
  // its power-of-two sides, which are then its own.
  uint32_t largest = MaxTextureSide();
  bool tight = !texture.drawnScaled && texture.width < largest && texture.height < largest &&
               AnyTextureSize();
  width = tight ? texture.width + 1 : NextPowerOfTwo(texture.width);
  height = tight ? texture.height + 1 : NextPowerOfTwo(texture.height);
}

bool AnyTextureSize() {
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr) return false;
  constexpr std::string_view wanted = "GL_ARB_texture_non_power_of_two";
  for (std::string_view rest = extensions; !rest.empty();) {
    size_t end = rest.find(' ');
    if (rest.substr(0, end) == wanted) return true;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return false;
}

uint32_t NextPowerOfTwo(uint32_t n) {
  uint64_t side = MinimumSide;
  while (side < n) side <<= 1;
  return side > UINT32_MAX ? 0 : static_cast<uint32_t>(side);
}

void DrawTexture(const Texture& texture, int32_t x, int32_t y, int32_t depth, float scale) {
  if (!texture.hasImage) return;
  float s1 = static_cast<float>(texture.width) / static_cast<float>(texture.paddedWidth);
  float t1 = static_cast<float>(texture.height) / static_cast<float>(texture.paddedHeight);
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glPushMatrix();
  glScalef(scale, scale, 1);
  TexturedQuad(x, y, static_cast<int32_t>(texture.width), static_cast<int32_t>(texture.height),
               depth, 0, 0, s1, t1);
  glPopMatrix();
}

void DrawTextureRegion(const ViewTexture& texture, int32_t x, int32_t y, int32_t depth,
                       float scale) {
  if (!texture.hasImage) return;
  // viewY counts rows down from the image's top, texture rows count up from its bottom.
  float paddedWidth = static_cast<float>(texture.paddedWidth);
  float paddedHeight = static_cast<float>(texture.paddedHeight);
  float height = static_cast<float>(texture.height);
  float s0 = texture.viewX / paddedWidth;
  float s1 = (texture.viewX + texture.viewWidth) / paddedWidth;
  float t0 = (height - texture.viewY - texture.viewHeight) / paddedHeight;
  float t1 = (height - texture.viewY) / paddedHeight;
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glPushMatrix();
  glScalef(scale, scale, 1);
  TexturedQuad(x, y, static_cast<int32_t>(texture.viewWidth),
               static_cast<int32_t>(texture.viewHeight), depth, s0, t0, s1, t1);
  glPopMatrix();
}

uint8_t* ReadBackTexture(const Texture& texture) {
  if (!glIsTexture(texture.glName)) return nullptr;
  size_t paddedBytes = size_t{texture.paddedWidth} * texture.paddedHeight * BytesPerPixel;
  auto* padded = static_cast<uint8_t*>(std::malloc(paddedBytes > 0 ? paddedBytes : 1));
  size_t imageBytes = size_t{texture.width} * texture.height * BytesPerPixel;
  auto* image = static_cast<uint8_t*>(std::malloc(imageBytes > 0 ? imageBytes : 1));
  if (padded == nullptr || image == nullptr) {
    std::free(padded);
    std::free(image);
    return nullptr;
  }
  if (!ReadTexturePixels(texture.glName, texture.paddedWidth, texture.paddedHeight, padded)) {
    std::free(padded);
    std::free(image);
    return nullptr;
  }
  CopyRows(padded, texture.paddedWidth, image, texture.width, texture.width, texture.height);
  std::free(padded);
  return image;
}

void ReplaceTexture(Texture& texture, uint32_t width, uint32_t height, const uint8_t* block) {
  ReleaseTexture(texture);
  std::free(texture.pixels);
  size_t bytes = size_t{width} * height * BytesPerPixel;
  texture.pixels = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
  if (texture.pixels == nullptr) return;
  if (bytes > 0) std::memcpy(texture.pixels, block, bytes);
  texture.width = width;
  texture.height = height;
  UploadTexture(texture);
}

uint32_t MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side > 0 ? static_cast<uint32_t>(side) : UINT32_MAX;
}

void ReleaseTexture(Texture& texture) {
  if (texture.glName == 0) return;
  glDeleteTextures(1, &texture.glName);
  // OpenGL hands deleted names out again: keeping this one would let a later release delete
  // a texture that belongs to someone else.
  texture.glName = 0;
  texture.hasImage = false;
}
