// Images as OpenGL textures: decoded once, padded to power-of-two sides, drawn as one quad.
#pragma once

#include <cstdint>

struct Texture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glName = 0;
  uint8_t* pixels = nullptr;  // RGBA rows from the bottom up, between decoding and upload
  bool hasImage = false;
  uint32_t paddedWidth = 0;
  uint32_t paddedHeight = 0;

  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();
};

// A texture with a view rectangle for partial drawing, in image pixels.
struct ViewTexture : Texture {
  float viewWidth = 0;
  float viewHeight = 0;
  float viewX = 0;  // left edge, in columns from the image's left edge
  float viewY = 0;  // top edge, in rows below the image's top row
};

void LoadTexture(Texture& texture, const char* name, uint8_t alpha, uint8_t keyOn, uint8_t keyRed,
                 uint8_t keyGreen, uint8_t keyBlue);
void UploadTexture(Texture& texture);
uint32_t NextPowerOfTwo(uint32_t n);
void PadToPowerOfTwo(Texture& texture);
void DrawTexture(const Texture& texture, int32_t x, int32_t y, int32_t depth, float scale);
void DrawTextureRegion(const ViewTexture& texture, int32_t x, int32_t y, int32_t depth,
                       float scale);
uint8_t* ReadBackTexture(const Texture& texture);
void ReplaceTexture(Texture& texture, uint32_t width, uint32_t height, const uint8_t* block);
void ReleaseTexture(Texture& texture);
