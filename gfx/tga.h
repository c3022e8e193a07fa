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

// The fixed header before the image ID and the pixels.
inline constexpr uint32_t TgaHeaderSize = 18;

// Decodes the entry `name` of the archive that CurrentArchive names.
//
// An image wider or taller than maxSide is refused from its header, which is read as soon as
// the reader has unpacked it, before the pixels are unpacked or decoded; the outputs are then
// as for any failure.
//
// On success *pixelsOut points to a new block of width x height x 4 bytes (allocated with
// std::malloc, released by the caller with std::free; never null, even for an image without
// pixels) and the sizes go to widthOut and heightOut when they are not null. On any failure
// (the entry cannot be extracted, the header names an unsupported image, the entry is too
// short for its pixels) *pixelsOut is null and the sizes are not written.
//
// alpha is the alpha of every visible pixel. With keyOn non-zero, pixels whose colour is
// exactly (keyRed, keyGreen, keyBlue) become fully transparent.
void DecodeTga(const char* name, uint8_t** pixelsOut, uint32_t* widthOut, uint32_t* heightOut,
               uint8_t alpha, uint8_t keyOn, uint8_t keyRed, uint8_t keyGreen, uint8_t keyBlue,
               uint32_t maxSide = UINT32_MAX);

// Reads only the 18-byte header of a TGA file held in memory: true, with the image's width
// and height, when it names an image this decoder accepts (type 2 or 10, no colour map, 24 or
// 32 bits); false otherwise, and the sizes are not written. Whether the pixel data is
// complete is not checked here.
bool ReadTgaSize(const uint8_t* bytes, size_t size, uint32_t* widthOut, uint32_t* heightOut);

// The same decoding for a TGA file held in memory (size bytes at bytes). Reads nothing outside
// those bytes. Returns whether an image was decoded; outputs as for DecodeTga.
bool DecodeTgaBlock(const uint8_t* bytes, size_t size, uint8_t** pixelsOut, uint32_t* widthOut,
                    uint32_t* heightOut, uint8_t alpha, uint8_t keyOn, uint8_t keyRed,
                    uint8_t keyGreen, uint8_t keyBlue);

// Why DecodeTgaBlock refuses these bytes, in a few plain words ("a TGA of 16 bits per pixel:
// 24 or 32 are read", "shorter than its 640 x 480 pixels", ...); empty when it decodes them.
std::string TgaProblem(const uint8_t* bytes, size_t size);
