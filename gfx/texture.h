// Images as OpenGL textures: decoded once, padded, drawn as one quad.
//
// The padding is transparent black around the image's top and right edges. Where OpenGL takes
// textures of any size (GL_ARB_texture_non_power_of_two), an image drawn only at its own size
// is stored with one column and one row of it: at scale 1 every pixel samples the middle of
// its own texel, and at the edges the linear filter still meets transparent neighbours (the
// coordinates repeat, so the left edge meets the padding column and the bottom edge the
// padding row). An image that is also drawn scaled (drawnScaled) keeps power-of-two sides of
// at least 64, as everywhere without that extension: scaled, the filter weights depend on the
// storage's sides, and the pictures are meant to look as they always have.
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
  uint32_t paddedWidth = 0;  // sides of the uploaded texture (see above)
  uint32_t paddedHeight = 0;
  bool drawnScaled = false;  // drawn at other scales than 1: stored with power-of-two sides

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
// Uploads the pixel block as a new OpenGL texture of paddedWidth x paddedHeight texels (see
// StorageSides), the image in its first rows and columns and transparent black around it,
// and releases the block. Nothing without a pixel block.
void UploadTexture(Texture& texture);
// The sides the texture's image is stored with: one more than its own where the OpenGL in use
// takes textures of any size, the image is not drawn scaled and those sides fit the largest
// texture; else NextPowerOfTwo of them.
void StorageSides(const Texture& texture, uint32_t& width, uint32_t& height);
// True when the current OpenGL takes textures of any size (GL_ARB_texture_non_power_of_two).
bool AnyTextureSize();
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
