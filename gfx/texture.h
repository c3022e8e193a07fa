// Images as OpenGL textures: decoded once, padded to power-of-two sides, drawn as one quad.
//
// A texture goes from empty to decoded (LoadTexture left a pixel block) to uploaded (the block
// is released, hasImage is set and glName names the OpenGL texture). A texture that failed to
// decode stays empty and every draw of it does nothing.
#pragma once

#include <cstdint>

#include "contract/screen_entries.h"
#include "gfx/tga.h"

struct Texture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glName = 0;        // 0 while there is none
  uint8_t* pixels = nullptr;  // RGBA rows from the bottom up, between decoding and upload
  bool hasImage = false;
  uint32_t paddedWidth = 0;  // sides of the uploaded texture: powers of two, at least 64
  uint32_t paddedHeight = 0;

  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // Releases the OpenGL texture while a context exists (global textures may outlive it).
  ~Texture();
};

// A texture with a view rectangle for partial drawing, in image pixels.
struct ViewTexture : Texture {
  float viewWidth = 0;
  float viewHeight = 0;
  float viewX = 0;  // left edge, in columns from the image's left edge
  float viewY = 0;  // top edge, in rows below the image's top row
};

// Decodes the TGA entry `name` of the archive at path `archive` into the texture by rule (see
// PixelRule) and uploads it. A picture wider or taller than the OpenGL implementation's largest
// texture (or rule.maxSide) is refused from its header.
void LoadTexture(Texture& texture, const char* archive, const char* name, const PixelRule& rule);
// The same for one of the pack's images, with its alpha and colour key (black).
void LoadTexture(Texture& texture, const char* archive, const ImageEntry& image);
// Uploads the pixel block as a new OpenGL texture of power-of-two sides (paddedWidth x
// paddedHeight), the image in its first rows and columns and transparent black around it,
// and releases the block. Nothing without a pixel block.
void UploadTexture(Texture& texture);
// 64 when n <= 64, else the smallest power of two not below n (0 when that exceeds 32 bits).
uint32_t NextPowerOfTwo(uint32_t n);
// The widest and tallest texture the OpenGL implementation takes (GL_MAX_TEXTURE_SIZE); no
// limit without a context to ask.
uint32_t MaxTextureSide();
// Draws the whole image with its lower-left corner at (x, y), scaled about the screen origin.
void DrawTexture(const Texture& texture, int32_t x, int32_t y, int32_t depth, float scale);
// Draws only the view rectangle, at its own size, with its lower-left corner at (x, y).
void DrawTextureRegion(const ViewTexture& texture, int32_t x, int32_t y, int32_t depth,
                       float scale);
// A new block (std::malloc; the caller frees it) of width x height RGBA pixels read back from
// the OpenGL texture, in the decoded row order and without the padding; null when the texture
// was never uploaded.
uint8_t* ReadBackTexture(const Texture& texture);
// Deletes the OpenGL texture, copies width x height pixels from block (the caller keeps it)
// and uploads them under a new name.
void ReplaceTexture(Texture& texture, uint32_t width, uint32_t height, const uint8_t* block);
// Deletes the OpenGL texture, if any. Afterwards the texture holds no name and draws nothing.
void ReleaseTexture(Texture& texture);
