// TGA decoder.
//
// Format notes (all fields little-endian):
//
//   offset  size  field
//        0     1  ID length: bytes of the free-form image ID that follows the header
//        1     1  colour-map type: 0 when there is no colour map (the only kind read here)
//        2     1  image type: 2 uncompressed true-colour, 10 run-length-encoded true-colour
//        3     9  colour-map fields and x, y origin (not needed)
//       12     2  width
//       14     2  height
//       16     1  pixel depth: 24 (stored B, G, R) or 32 (stored B, G, R, A)
//       17     1  image descriptor: origin and attribute bits (not read)
//       18        the image ID, then the pixel data (no colour-map data without a colour map)
//
// Type 2 pixel data is width x height stored pixels, row after row. Type 10 pixel data is a
// sequence of packets: a header byte h, count = (h & 0x7F) + 1 pixels; with h & 0x80 set a
// run packet (one stored pixel, repeated count times), otherwise a raw packet (count stored
// pixels). Packets are not bound to rows: one may end a row and carry on into the next.
#include "gfx/tga.h"

#include <cstdlib>

#include "archive/extract.h"
#include "archive/load_report.h"

namespace {

constexpr uint8_t TypeUncompressed = 2;
constexpr uint8_t TypeRunLength = 10;
constexpr uint64_t MaxPacketPixels = 128;

struct TgaHeader {
  uint8_t idLength;
  uint8_t colourMapType;
  uint8_t imageType;
  uint16_t width;
  uint16_t height;
  uint8_t depth;
};

// The bytes of the entry not read yet. Every read checks them first.
struct ByteCursor {
  const uint8_t* next;
  size_t left;
};

uint16_t ReadLittle16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

TgaHeader ParseHeader(const uint8_t* bytes) {
  return TgaHeader{bytes[0], bytes[1], bytes[2], ReadLittle16(bytes + 12), ReadLittle16(bytes + 14),
                   bytes[16]};
}

bool IsSupported(const TgaHeader& header) {
  bool typeOk = header.imageType == TypeUncompressed || header.imageType == TypeRunLength;
  bool depthOk = header.depth == 24 || header.depth == 32;
  return typeOk && header.colourMapType == 0 && depthOk;
}

// The fewest bytes of pixel data that can fill the image. Uncompressed data has an exact size;
// run-length data needs at least one packet (a header byte and one stored pixel) for every
// 128 pixels. Checking this before allocating keeps a tiny file from demanding a huge block.
uint64_t MinimumPixelDataSize(const TgaHeader& header, uint64_t pixelCount) {
  uint64_t bytesPerPixel = header.depth / 8;
  if (header.imageType == TypeUncompressed) return pixelCount * bytesPerPixel;
  uint64_t packets = (pixelCount + MaxPacketPixels - 1) / MaxPacketPixels;
  return packets * (1 + bytesPerPixel);
}

// Converts one stored pixel (B, G, R and, at depth 32, A) into R, G, B, A.
//
// The alpha is the caller's for every visible pixel. A stored alpha only masks: zero keeps the
// pixel invisible. Raw packets of run-length images are the exception and keep their stored
// alpha as it is (keepStoredAlpha). The colour key is applied last and overrides both.
void ConvertPixel(const uint8_t* stored, size_t bytesPerPixel, bool keepStoredAlpha,
                  const PixelRule& rule, uint8_t* out) {
  uint8_t blue = stored[0];
  uint8_t green = stored[1];
  uint8_t red = stored[2];
  uint8_t alpha = rule.alpha;
  if (bytesPerPixel == 4) {
    uint8_t storedAlpha = stored[3];
    if (keepStoredAlpha) {
      alpha = storedAlpha;
    } else if (storedAlpha == 0) {
      alpha = 0;
    }
  }
  if (rule.colourKey && red == rule.key.red && green == rule.key.green && blue == rule.key.blue) {
    alpha = 0;
  }
  out[0] = red;
  out[1] = green;
  out[2] = blue;
  out[3] = alpha;
}

// Type 2: pixelCount stored pixels in file order. The caller has checked that they are there.
void DecodeUncompressed(ByteCursor data, size_t bytesPerPixel, uint64_t pixelCount,
                        const PixelRule& rule, uint8_t* out) {
  for (uint64_t i = 0; i < pixelCount; ++i) {
    ConvertPixel(data.next, bytesPerPixel, false, rule, out);
    data.next += bytesPerPixel;
    out += 4;
  }
}

// Type 10: packets until pixelCount pixels are written; the part of a packet that would run
// past the last pixel is neither read nor written. False when the data ends first.
bool DecodeRunLength(ByteCursor data, size_t bytesPerPixel, uint64_t pixelCount,
                     const PixelRule& rule, uint8_t* out) {
  uint64_t written = 0;
  while (written < pixelCount) {
    if (data.left < 1) return false;
    uint8_t packetHeader = data.next[0];
    data.next += 1;
    data.left -= 1;
    uint64_t count = (packetHeader & 0x7F) + 1u;
    if (count > pixelCount - written) count = pixelCount - written;

    if (packetHeader & 0x80) {
      // Run packet: one stored pixel, converted once, written count times.
      if (data.left < bytesPerPixel) return false;
      uint8_t pixel[4];
      ConvertPixel(data.next, bytesPerPixel, false, rule, pixel);
      data.next += bytesPerPixel;
      data.left -= bytesPerPixel;
      for (uint64_t i = 0; i < count; ++i, out += 4) {
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
        out[3] = pixel[3];
      }
    } else {
      // Raw packet: count stored pixels, each keeping its stored alpha.
      if (data.left / bytesPerPixel < count) return false;
      for (uint64_t i = 0; i < count; ++i, out += 4) {
        ConvertPixel(data.next, bytesPerPixel, true, rule, out);
        data.next += bytesPerPixel;
      }
      data.left -= count * bytesPerPixel;
    }
    written += count;
  }
  return true;
}

}  // namespace

bool ReadTgaSize(const uint8_t* bytes, size_t size, uint32_t* widthOut, uint32_t* heightOut) {
  if (bytes == nullptr || size < TgaHeaderSize) return false;
  TgaHeader header = ParseHeader(bytes);
  if (!IsSupported(header)) return false;
  *widthOut = header.width;
  *heightOut = header.height;
  return true;
}

TgaResult DecodeTgaBlock(const uint8_t* bytes, size_t size, const PixelRule& rule) {
  TgaResult result;
  if (bytes == nullptr || size < TgaHeaderSize) {
    result.error = TgaError::TooShort;
    return result;
  }
  TgaHeader header = ParseHeader(bytes);
  result.width = header.width;
  result.height = header.height;
  result.imageType = header.imageType;
  result.depth = header.depth;
  if (header.colourMapType != 0) {
    result.error = TgaError::ColourMap;
  } else if (header.imageType != TypeUncompressed && header.imageType != TypeRunLength) {
    result.error = TgaError::ImageType;
  } else if (header.depth != 24 && header.depth != 32) {
    result.error = TgaError::Depth;
  }
  if (!result.Ok()) return result;

  // The image ID is skipped; the pixel data follows it.
  result.error = TgaError::ShortPixels;
  size_t dataStart = TgaHeaderSize + header.idLength;
  if (size < dataStart) return result;
  ByteCursor data{bytes + dataStart, size - dataStart};

  // At most 65535 x 65535 pixels: the counts below are exact in 64 bits.
  uint64_t pixelCount = uint64_t{header.width} * header.height;
  if (MinimumPixelDataSize(header, pixelCount) > data.left) return result;
  uint64_t blockSize = pixelCount * 4;
  result.error = TgaError::OutOfMemory;
  if (blockSize > SIZE_MAX) return result;
  // An image without pixels still gets a block of its own, so that success is never null.
  auto* block = static_cast<uint8_t*>(std::malloc(blockSize > 0 ? blockSize : 1));
  if (block == nullptr) return result;

  size_t bytesPerPixel = header.depth / 8;
  if (header.imageType == TypeUncompressed) {
    DecodeUncompressed(data, bytesPerPixel, pixelCount, rule, block);
  } else if (!DecodeRunLength(data, bytesPerPixel, pixelCount, rule, block)) {
    std::free(block);
    result.error = TgaError::ShortPixels;
    return result;
  }
  result.error = TgaError::None;
  result.pixels = block;
  return result;
}

TgaResult DecodeTga(const char* archive, const char* name, const PixelRule& rule) {
  // The header is looked at as soon as the reader has its bytes: a picture too large is
  // refused before its pixels are unpacked.
  TgaResult tooLarge;
  auto fits = [&tooLarge, &rule](const uint8_t* bytes, uint32_t size) {
    uint32_t width = 0, height = 0;
    if (!ReadTgaSize(bytes, size, &width, &height) ||
        (width <= rule.maxSide && height <= rule.maxSide))
      return true;
    tooLarge.error = TgaError::TooLarge;
    tooLarge.width = width;
    tooLarge.height = height;
    tooLarge.maxSide = rule.maxSide;
    return false;
  };
  uint8_t* entry = nullptr;
  uint32_t entrySize = 0;
  if (!ExtractFileChecked(&entry, &entrySize, name, archive, nullptr, TgaHeaderSize, fits)) {
    TgaResult result = tooLarge;
    if (result.Ok()) {
      result.error = TgaError::Extraction;
      result.extraction = LastExtractionResult();
      RecordLoad(NotExtractedRecord(archive, name, result.extraction));
    } else {
      RecordLoad(NotTakenRecord(archive, name, TgaProblem(result)));
    }
    return result;
  }
  TgaResult result = DecodeTgaBlock(entry, entrySize, rule);
  RecordLoad(result.Ok() ? LoadedRecord(archive, name)
                         : NotTakenRecord(archive, name, TgaProblem(result)));
  std::free(entry);
  return result;
}

std::string TgaProblem(const TgaResult& result) {
  std::string sides = std::to_string(result.width) + " x " + std::to_string(result.height);
  switch (result.error) {
    case TgaError::Extraction:
      return ExtractionProblem(result.extraction);
    case TgaError::TooLarge:
      return sides + " pixels, more than the largest texture (" + std::to_string(result.maxSide) +
             " a side)";
    case TgaError::TooShort:
      return "too short for a TGA header";
    case TgaError::ColourMap:
      return "a TGA with a colour map: true-colour images are read";
    case TgaError::ImageType:
      return "a TGA of image type " + std::to_string(result.imageType) +
             ": types 2 and 10 (true colour) are read";
    case TgaError::Depth:
      return "a TGA of " + std::to_string(result.depth) + " bits per pixel: 24 or 32 are read";
    case TgaError::ShortPixels:
      return "shorter than its " + sides + " pixels";
    case TgaError::OutOfMemory:
      return "not enough memory for its " + sides + " pixels";
    case TgaError::None:
      break;
  }
  return "";
}
