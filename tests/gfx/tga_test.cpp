// The TGA decoder on files held in memory: hand-made files for each rule of the format and of
// the caller's choices, and rejected files.
#include "gfx/tga.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "archive/extract.h"
#include "tests/support/tga_maker.h"

namespace {

constexpr uint32_t Untouched = 0xDEADBEEF;

struct Choices {
  uint8_t alpha = 255;
  uint8_t keyOn = 0;
  uint8_t key[3] = {0, 0, 0};  // red, green, blue
};

struct Decoded {
  bool ok = false;
  bool nullPixels = true;
  Bytes pixels;
  uint32_t width = Untouched;
  uint32_t height = Untouched;
};

// Decodes a copy of the file in a heap block of its exact size, so that AddressSanitizer
// catches any read past its end.
Decoded Decode(const Bytes& file, const Choices& choices = {}) {
  auto* block = static_cast<uint8_t*>(std::malloc(file.size() > 0 ? file.size() : 1));
  if (!file.empty()) std::memcpy(block, file.data(), file.size());
  Decoded result;
  PixelRule rule{.alpha = choices.alpha,
                 .colourKey = choices.keyOn != 0,
                 .key = {choices.key[0], choices.key[1], choices.key[2]}};
  TgaResult image = DecodeTgaBlock(block, file.size(), rule);
  result.ok = image.Ok();
  result.nullPixels = image.pixels == nullptr;
  if (image.Ok()) {
    result.width = image.width;
    result.height = image.height;
  }
  if (image.pixels != nullptr) {
    result.pixels.assign(image.pixels, image.pixels + size_t{result.width} * result.height * 4);
    std::free(image.pixels);
  }
  std::free(block);
  return result;
}

TgaShape Shape(uint8_t type, uint8_t depth, uint16_t width, uint16_t height) {
  TgaShape shape;
  shape.imageType = type;
  shape.depth = depth;
  shape.width = width;
  shape.height = height;
  return shape;
}

}  // namespace

TEST(DecodeTga, UncompressedTwentyFourBitsGivesRgbaInFileOrder) {
  Bytes stored = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  Decoded image = Decode(MakeTga(Shape(2, 24, 2, 2), stored));
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.pixels,
            (Bytes{30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255, 120, 110, 100, 255}));
}

struct ConversionCase {
  const char* what;
  TgaShape shape;
  Bytes pixelData;
  Choices choices;
  Bytes expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
  *out << c.what;
}

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, DecodesAsTheRulesSay) {
  const ConversionCase& c = GetParam();
  Decoded image = Decode(MakeTga(c.shape, c.pixelData), c.choices);
  ASSERT_TRUE(image.ok);
  EXPECT_FALSE(image.nullPixels);
  EXPECT_EQ(image.width, c.shape.width);
  EXPECT_EQ(image.height, c.shape.height);
  EXPECT_EQ(image.pixels, c.expected);
}

TgaShape WithId(TgaShape shape, Bytes id) {
  shape.id = std::move(id);
  return shape;
}

TgaShape WithDescriptor(TgaShape shape, uint8_t descriptor) {
  shape.descriptor = descriptor;
  return shape;
}

INSTANTIATE_TEST_SUITE_P(
    DecodeTga, Conversion,
    testing::Values(
        // Stored alpha is a mask: zero stays invisible, anything else gets the caller's alpha.
        ConversionCase{"StoredAlphaMasks",
                       Shape(2, 32, 3, 1),
                       {1, 2, 3, 0, 4, 5, 6, 1, 7, 8, 9, 255},
                       {190, 0, {0, 0, 0}},
                       {3, 2, 1, 0, 6, 5, 4, 190, 9, 8, 7, 190}},
        ConversionCase{"KeyOnBlackClearsOnlyExactBlack",
                       Shape(2, 24, 2, 1),
                       {0, 0, 0, 0, 0, 1},
                       {200, 1, {0, 0, 0}},
                       {0, 0, 0, 0, 1, 0, 0, 200}},
        ConversionCase{
            "KeyOffKeepsBlack", Shape(2, 24, 1, 1), {0, 0, 0}, {200, 0, {0, 0, 0}}, {0, 0, 0, 200}},
        ConversionCase{"KeyIgnoresStoredAlpha",
                       Shape(2, 32, 1, 1),
                       {0, 0, 0, 255},
                       {255, 1, {0, 0, 0}},
                       {0, 0, 0, 0}},
        // Stored B, G, R = 1, 2, 3 is the colour red 3, green 2, blue 1.
        ConversionCase{"KeyComparesRedGreenBlue",
                       Shape(2, 24, 2, 1),
                       {1, 2, 3, 3, 2, 1},
                       {255, 1, {3, 2, 1}},
                       {3, 2, 1, 0, 1, 2, 3, 255}},
        ConversionCase{"RunAndRawPackets",
                       Shape(10, 24, 7, 1),
                       {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                       {255, 0, {0, 0, 0}},
                       {3, 2,   1, 255, 3, 2,   1, 255, 3, 2,   1,  255, 3,  2,
                        1, 255, 6, 5,   4, 255, 9, 8,   7, 255, 12, 11,  10, 255}},
        // Raw packets keep their stored alpha; a run's alpha is a mask like type 2's.
        ConversionCase{"RawPacketsKeepStoredAlpha",
                       Shape(10, 32, 4, 1),
                       {0x01, 1, 2, 3, 0x40, 4, 5, 6, 0, 0x81, 7, 8, 9, 0x40},
                       {190, 0, {0, 0, 0}},
                       {3, 2, 1, 0x40, 6, 5, 4, 0, 9, 8, 7, 190, 9, 8, 7, 190}},
        ConversionCase{"KeyWinsInRawPackets",
                       Shape(10, 32, 1, 1),
                       {0x00, 0, 0, 0, 0x40},
                       {190, 1, {0, 0, 0}},
                       {0, 0, 0, 0}},
        // A run of 6 starting 2 pixels before the end of a 4-pixel row.
        ConversionCase{"RunCarriesOnIntoTheNextRow",
                       Shape(10, 24, 4, 2),
                       {0x01, 1, 1, 1, 2, 2, 2, 0x85, 9, 8, 7},
                       {255, 0, {0, 0, 0}},
                       {1, 1, 1, 255, 2, 2, 2, 255, 7, 8, 9, 255, 7, 8, 9, 255,
                        7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255}},
        // Packets longer than what is left of the image: the rest is neither written nor read.
        ConversionCase{"RunPastTheLastPixelIsCut",
                       Shape(10, 24, 2, 1),
                       {0xFF, 1, 2, 3},
                       {255, 0, {0, 0, 0}},
                       {3, 2, 1, 255, 3, 2, 1, 255}},
        ConversionCase{"RawPastTheLastPixelIsCut",
                       Shape(10, 24, 2, 1),
                       {0x7F, 1, 2, 3, 4, 5, 6},
                       {255, 0, {0, 0, 0}},
                       {3, 2, 1, 255, 6, 5, 4, 255}},
        ConversionCase{"IdFieldIsSkipped",
                       WithId(Shape(2, 24, 1, 1), {9, 9, 9, 9, 9}),
                       {1, 2, 3},
                       {255, 0, {0, 0, 0}},
                       {3, 2, 1, 255}},
        // The origin bits are not read: a top-left image comes out in file order too.
        ConversionCase{"TopLeftOriginKeepsFileOrder",
                       WithDescriptor(Shape(2, 24, 1, 2), 0x20),
                       {1, 1, 1, 2, 2, 2},
                       {255, 0, {0, 0, 0}},
                       {1, 1, 1, 255, 2, 2, 2, 255}},
        ConversionCase{"ZeroWidthGivesAnEmptyBlock", Shape(2, 24, 0, 5), {}, {}, {}},
        ConversionCase{"ZeroHeightRunLength", Shape(10, 32, 7, 0), {}, {}, {}}),
    [](const testing::TestParamInfo<ConversionCase>& testCase) { return testCase.param.what; });

struct RejectionCase {
  const char* what;
  Bytes file;
};

void PrintTo(const RejectionCase& c, std::ostream* out) {
  *out << c.what;
}

class Rejection : public testing::TestWithParam<RejectionCase> {};

// A rejected image gives no block and leaves the sizes as they were.
TEST_P(Rejection, GivesNoBlockAndLeavesTheSizes) {
  Decoded image = Decode(GetParam().file);
  EXPECT_FALSE(image.ok);
  EXPECT_TRUE(image.nullPixels);
  EXPECT_EQ(image.width, Untouched);
  EXPECT_EQ(image.height, Untouched);
}

Bytes WithColourMap() {
  TgaShape shape = Shape(2, 24, 1, 1);
  shape.colourMapType = 1;
  return MakeTga(shape, {1, 2, 3});
}

Bytes Cut(Bytes file, size_t bytes) {
  file.resize(file.size() - bytes);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    DecodeTga, Rejection,
    testing::Values(
        RejectionCase{"ColourMappedType1", MakeTga(Shape(1, 24, 1, 1), {1, 2, 3})},
        RejectionCase{"GreyType3", MakeTga(Shape(3, 24, 1, 1), {1, 2, 3})},
        RejectionCase{"ColourMappedRunLengthType9", MakeTga(Shape(9, 24, 1, 1), {0x80, 1, 2, 3})},
        RejectionCase{"GreyRunLengthType11", MakeTga(Shape(11, 24, 1, 1), {0x80, 1, 2, 3})},
        RejectionCase{"ColourMapPresent", WithColourMap()},
        RejectionCase{"Depth8", MakeTga(Shape(2, 8, 1, 1), {1, 2, 3})},
        RejectionCase{"Depth15", MakeTga(Shape(2, 15, 1, 1), {1, 2, 3})},
        RejectionCase{"Depth16", MakeTga(Shape(2, 16, 1, 1), {1, 2, 3})},
        RejectionCase{"Empty", Bytes{}},
        RejectionCase{"HeaderCut", Cut(MakeTga(Shape(2, 24, 0, 0), {}), 1)},
        RejectionCase{"IdFieldCut", Cut(MakeTga(WithId(Shape(2, 24, 0, 0), {1, 2, 3}), {}), 1)},
        RejectionCase{"UncompressedOneByteShort",
                      MakeTga(Shape(2, 32, 2, 2), Bytes(2 * 2 * 4 - 1, 7))},
        RejectionCase{"RunLengthEndsInsideARun", MakeTga(Shape(10, 24, 4, 1), {0x83, 1, 2})},
        RejectionCase{"RunLengthEndsInsideARawPacket",
                      MakeTga(Shape(10, 32, 4, 1), {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        RejectionCase{"RunLengthEndsBeforeTheImageIsFull",
                      MakeTga(Shape(10, 24, 4, 1), {0x00, 1, 2, 3, 0x00, 1, 2, 3})},
        RejectionCase{"RunLengthEndsAfterAPacketHeader",
                      MakeTga(Shape(10, 24, 2, 1), {0x80, 1, 2, 3, 0x80})},
        // 65535 x 65535 pixels would need 16 GiB; a few bytes cannot hold them (under
        // AddressSanitizer an attempt to allocate that much would abort the test).
        RejectionCase{"HugeUncompressedFromTinyFile",
                      MakeTga(Shape(2, 32, 65535, 65535), Bytes(64, 1))},
        RejectionCase{"HugeRunLengthFromTinyFile",
                      MakeTga(Shape(10, 32, 65535, 65535), {0xFF, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4})}),
    [](const testing::TestParamInfo<RejectionCase>& testCase) { return testCase.param.what; });

// The smallest run-length data that can fill an image passes the size check before
// allocation: one 128-pixel run for every 128 pixels.
TEST(DecodeTga, FewestRunsThatFillTheImageAreAccepted) {
  Bytes runs;
  for (int i = 0; i < 4; ++i) runs.insert(runs.end(), {0xFF, 5, 6, 7});
  Decoded image = Decode(MakeTga(Shape(10, 24, 64, 8), runs));
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.pixels.size(), 64u * 8 * 4);
  EXPECT_EQ((Bytes(image.pixels.end() - 4, image.pixels.end())), (Bytes{7, 6, 5, 255}));
}

// Cut anywhere before its end, an image is rejected, and no byte past the cut is read.
TEST(DecodeTga, EveryShortenedFileIsRejected) {
  TgaShape withId = Shape(10, 32, 5, 3);
  withId.id = {1, 2, 3};
  // 5 x 3 pixels: a run of 5, raw 3, a run of 2, raw 5.
  Bytes packets = {0x84, 1,  2,  3,  4,  0x02, 5,    6, 7, 8, 9, 10,
                   11,   12, 13, 14, 15, 16,   0x81, 1, 1, 1, 1, 0x04};
  for (uint8_t i = 1; i <= 20; ++i) packets.push_back(i);
  Bytes runLength = MakeTga(withId, packets);
  Bytes uncompressed = TgaFromRgba(5, 3, DistinctPixels(5, 3));
  for (const Bytes* file : {&runLength, &uncompressed}) {
    ASSERT_TRUE(Decode(*file).ok);
    for (size_t length = 0; length < file->size(); ++length) {
      Decoded image = Decode(Bytes(file->begin(), file->begin() + length));
      EXPECT_FALSE(image.ok) << length;
      EXPECT_TRUE(image.nullPixels) << length;
      EXPECT_EQ(image.width, Untouched) << length;
    }
  }
}

// Through the archive reader: with nothing to extract there is no block and no size.
TEST(DecodeTga, MissingEntryGivesNothing) {
  TgaResult image = DecodeTga(CurrentArchive, "no such entry.tga", PixelRule{});
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.error, TgaError::Extraction);
}

// The header alone tells the size of an image the decoder accepts, whether or not its pixel
// data follows; a header the decoder refuses tells nothing.
TEST(ReadTgaSize, ReadsTheSizeFromTheHeaderAlone) {
  const struct {
    const char* what;
    Bytes file;
    bool ok;
    uint32_t width, height;
  } cases[] = {
      {"complete", MakeTga(Shape(2, 24, 2, 1), {1, 2, 3, 4, 5, 6}), true, 2, 1},
      {"no pixel data", MakeTga(Shape(10, 32, 65535, 65534), {}), true, 65535, 65534},
      {"grey", MakeTga(Shape(3, 24, 1, 1), {1, 2, 3}), false, 0, 0},
      {"depth 16", MakeTga(Shape(2, 16, 1, 1), {1, 2}), false, 0, 0},
      {"header cut", Cut(MakeTga(Shape(2, 24, 0, 0), {}), 1), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t width = Untouched, height = Untouched;
    EXPECT_EQ(ReadTgaSize(c.file.data(), c.file.size(), &width, &height), c.ok);
    EXPECT_EQ(width, c.ok ? c.width : Untouched);
    EXPECT_EQ(height, c.ok ? c.height : Untouched);
  }
}
