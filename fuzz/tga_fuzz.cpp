// The TGA decoder on any bytes, with each combination of its parameters: the alpha of
// visible pixels, the colour key off and on, and two key colours.
//
// Besides the sanitizers, the decoder's promises are checked: the choices change nothing but
// alpha, so every combination agrees on success, size and colours; a pixel whose colour is
// the key is transparent when the key is on; the header read alone gives the same size.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "gfx/tga.h"

namespace {

struct Decoded {
  bool ok = false;
  uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  ~Decoded() { std::free(pixels); }
};

struct Choice {
  uint8_t alpha;
  uint8_t keyOn;
  uint8_t key[3];
};

constexpr Choice Choices[] = {
    {255, 0, {0, 0, 0}},          {190, 0, {0, 0, 0}}, {0, 0, {0, 0, 0}},
    {255, 1, {0, 0, 0}},          {190, 1, {0, 0, 0}}, {255, 1, {255, 255, 255}},
    {255, 7, {0x10, 0x20, 0x30}},
};

void Decode(const uint8_t* data, size_t size, const Choice& c, Decoded* out) {
  out->width = out->height = 0xDEADBEEF;
  PixelRule rule{
      .alpha = c.alpha, .colourKey = c.keyOn != 0, .key = {c.key[0], c.key[1], c.key[2]}};
  TgaResult image = DecodeTgaBlock(data, size, rule);
  out->ok = image.Ok();
  out->pixels = image.pixels;
  if (image.Ok()) {
    out->width = image.width;
    out->height = image.height;
  }
  if (out->ok != (out->pixels != nullptr)) FuzzFailure("result and block disagree");
  if (!out->ok && (out->width != 0xDEADBEEF || out->height != 0xDEADBEEF))
    FuzzFailure("a failed decode wrote the sizes");
}

void CheckAgainstFirst(const Decoded& first, const Decoded& other, const Choice& c) {
  if (first.ok != other.ok) FuzzFailure("parameters changed whether the image decodes");
  if (!first.ok) return;
  if (first.width != other.width || first.height != other.height)
    FuzzFailure("parameters changed the size");
  size_t pixels = size_t{first.width} * first.height;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* a = first.pixels + i * 4;
    const uint8_t* b = other.pixels + i * 4;
    if (std::memcmp(a, b, 3) != 0) FuzzFailure("parameters changed a colour");
    bool keyed = c.keyOn && b[0] == c.key[0] && b[1] == c.key[1] && b[2] == c.key[2];
    if (keyed && b[3] != 0) FuzzFailure("a key-coloured pixel is visible");
  }
}

}  // namespace

// The header alone must tell the size of every image that decodes.
void CheckHeaderSize(const uint8_t* data, size_t size, const Decoded& decoded) {
  uint32_t width = 0, height = 0;
  bool read = ReadTgaSize(data, size, &width, &height);
  if (decoded.ok && !(read && width == decoded.width && height == decoded.height))
    FuzzFailure("the header tells another size than the decoder");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Decoded first;
  Decode(data, size, Choices[0], &first);
  CheckHeaderSize(data, size, first);
  for (const Choice& c : Choices) {
    Decoded other;
    Decode(data, size, c, &other);
    CheckAgainstFirst(first, other, c);
  }
  return 0;
}
