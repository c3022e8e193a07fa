// TGA decoding: true-colour images of 24 or 32 bits, uncompressed (type 2) or run-length
// encoded (type 10), into 32-bit R, G, B, A pixels.
//
// Rows come out in the order the file stores them, whatever the origin bits of the image
// descriptor say: with the usual lower-left origin the first row is the picture's bottom row,
// which is the row the drawing code puts at the bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/extraction_result.h"

// The fixed header before the image ID and the pixels.
inline constexpr uint32_t TgaHeaderSize = 18;

// A colour the caller keys out.
struct KeyColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// The caller's choices that turn stored pixels into output pixels: alpha is the alpha of
// every visible pixel; with colourKey on, pixels whose colour is exactly key become fully
// transparent. An image wider or taller than maxSide is refused from its header (DecodeTga
// only, before its pixels are unpacked).
struct PixelRule {
  uint8_t alpha = 255;
  bool colourKey = false;
  KeyColour key{};
  uint32_t maxSide = UINT32_MAX;
};

// Why an image was not decoded.
enum class TgaError : uint8_t {
  None,
  Extraction,   // the entry could not be extracted: extraction says why
  TooLarge,     // wider or taller than maxSide
  TooShort,     // too short for a TGA header
  ColourMap,    // a colour-mapped image
  ImageType,    // an image type other than 2 and 10
  Depth,        // a pixel depth other than 24 and 32
  ShortPixels,  // the pixel data ends before the image is full
  OutOfMemory,  // no block for the pixels
};

// A decoded image, or why there is none.
struct TgaResult {
  TgaError error = TgaError::None;
  // On success a new block of width x height x 4 bytes (allocated with std::malloc, released
  // by the caller with std::free; never null, even for an image without pixels); else null.
  uint8_t* pixels = nullptr;
  // The image's sides as its header gives them, once the header has been read.
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t imageType = 0;  // from the header, once read
  uint8_t depth = 0;
  uint32_t maxSide = 0;         // TooLarge: the limit
  ExtractionResult extraction;  // Extraction: the reader's result

  bool Ok() const { return error == TgaError::None; }
};

// Decodes the entry `name` of the archive at path `archive`, and notes the load (RecordLoad)
// with its problem, if any.
TgaResult DecodeTga(const char* archive, const char* name, const PixelRule& rule);

// Reads only the 18-byte header of a TGA file held in memory: true, with the image's width
// and height, when it names an image this decoder accepts (type 2 or 10, no colour map, 24 or
// 32 bits); false otherwise, and the sizes are not written. Whether the pixel data is
// complete is not checked here.
bool ReadTgaSize(const uint8_t* bytes, size_t size, uint32_t* widthOut, uint32_t* heightOut);

// The same decoding for a TGA file held in memory (size bytes at bytes). Reads nothing outside
// those bytes. rule.maxSide is not looked at.
TgaResult DecodeTgaBlock(const uint8_t* bytes, size_t size, const PixelRule& rule);

// Why an image was not decoded, in a few plain words ("a TGA of 16 bits per pixel: 24 or 32
// are read", "shorter than its 640 x 480 pixels", ...). Only for a result that is not Ok().
std::string TgaProblem(const TgaResult& result);
