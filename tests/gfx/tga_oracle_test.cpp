// The TGA decoder against an independent writer: ImageMagick turns known pixels into TGA files
// of types 2 and 10 at 24 and 32 bits, and the decoded block must be those pixels under the
// decoder's rules, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/tga.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

constexpr int Width = 5;
constexpr int Height = 3;

// Row 0 repeats one pixel, so the run-length writer stores it as one run. Rows 1 and 2 have
// no two equal neighbours and become raw packets. Alphas 0, 64, 128, 200 and 255 all occur,
// black in three of them.
const Bytes KnownPixels = {
    200, 100, 50, 64,  200, 100, 50, 64,  200, 100, 50, 64,  200, 100, 50, 64,  200, 100, 50,  64,
    9,   8,   7,  0,   20,  40,  60, 64,  0,   0,   0,  128, 90,  80,  70, 200, 0,   0,   0,   255,
    10,  20,  30, 255, 30,  20,  10, 255, 0,   0,   0,  0,   1,   2,   3,  128, 250, 251, 252, 255,
};

struct Format {
  const char* what;
  const char* options;  // for ImageMagick
  uint8_t type;
  uint8_t depth;
  uint8_t originBit;  // the descriptor's top-left bit
};

struct Choices {
  uint8_t alpha;
  uint8_t keyOn;
};

// What the decoder must make of known pixel i under the rules: the caller's alpha for visible
// pixels, a stored alpha of zero kept as zero (32 bits), the stored alpha itself in raw packets
// of run-length images, and the black key last.
Bytes Expected(const Format& format, const Choices& choices) {
  Bytes expected = KnownPixels;
  for (size_t i = 0; i < expected.size(); i += 4) {
    uint8_t* p = &expected[i];
    bool inRawPacket = format.type == 10 && i / 4 >= Width;
    if (format.depth == 24) {
      p[3] = choices.alpha;
    } else if (!inRawPacket && p[3] != 0) {
      p[3] = choices.alpha;
    }
    if (choices.keyOn && p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
  }
  return expected;
}

class ImageMagickTga : public testing::TestWithParam<Format> {};

TEST_P(ImageMagickTga, DecodesTheKnownPixels) {
  ASSERT_TRUE(HaveProgram("convert")) << "ImageMagick's convert is needed (Debian imagemagick)";
  const Format& format = GetParam();
  std::string dir = MakeTempDir(std::string("tga-oracle-") + format.what);
  ASSERT_TRUE(WriteFileBytes(dir + "/known.rgba", KnownPixels));
  // ImageMagick stores the rows in the order it is given them, the first row first.
  std::string command = "convert -size " + std::to_string(Width) + "x" + std::to_string(Height) +
                        " -depth 8 rgba:" + dir + "/known.rgba " + format.options + " " + dir +
                        "/image.tga";
  ASSERT_EQ(RunCommand(command), 0) << command;
  Bytes file = ReadFileBytes(dir + "/image.tga");
  ASSERT_GT(file.size(), 18u);
  ASSERT_EQ(file[2], format.type);
  ASSERT_EQ(file[16], format.depth);
  ASSERT_EQ(file[17] & 0x20, format.originBit);

  for (Choices choices : {Choices{190, 0}, Choices{255, 1}}) {
    SCOPED_TRACE(testing::Message()
                 << "alpha " << int{choices.alpha} << " key " << int{choices.keyOn});
    TgaResult image =
        DecodeTgaBlock(file.data(), file.size(),
                       PixelRule{.alpha = choices.alpha, .colourKey = choices.keyOn != 0});
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.width, uint32_t{Width});
    EXPECT_EQ(image.height, uint32_t{Height});
    EXPECT_EQ(Bytes(image.pixels, image.pixels + Width * Height * 4), Expected(format, choices));
    std::free(image.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DecodeTga, ImageMagickTga,
    testing::Values(Format{"Uncompressed24", "-alpha off", 2, 24, 0},
                    Format{"Uncompressed32", "-alpha on", 2, 32, 0},
                    Format{"RunLength24", "-alpha off -compress RLE", 10, 24, 0},
                    Format{"RunLength32", "-alpha on -compress RLE", 10, 32, 0},
                    Format{"TopLeftOrigin32", "-alpha on -orient TopLeft", 2, 32, 0x20}),
    [](const testing::TestParamInfo<Format>& testCase) { return testCase.param.what; });

}  // namespace
