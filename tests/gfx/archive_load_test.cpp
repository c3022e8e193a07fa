// Loading images from real archives (made by the project's writer, read by its reader):
// LoadTexture, LoadFont and BuildCursorShadow as start-up calls them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/load_report.h"
#include "archive/reader_messages.h"
#include "gfx/cursor_shadow.h"
#include "gfx/font.h"
#include "gfx/texture.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

// The colours of the shadow rule's table and the alphas they turn into.
const Bytes ShadowColours = {0,   0,   0,   255, 64,  64,  64,  255, 128, 128, 128,
                             255, 200, 200, 200, 255, 255, 255, 255, 255, 100, 50,
                             30,  255, 200, 0,   0,   255, 255, 0,   0,   255};
const uint8_t ShadowAlphas[] = {255, 191, 127, 55, 0, 195, 17, 255};

// One interface archive stored, one packed, made once for the whole test program.
struct Archives {
  std::string stored;
  std::string packed;
};

const Archives& TestArchives() {
  static const Archives archives = [] {
    // Named after the first test that asks: CTest runs each test in a process of its own, in
    // parallel, and each needs a directory of its own.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string dir =
        MakeTempDir(std::string("gfx-archives-") + test->test_suite_name() + "-" + test->name());
    std::vector<ArchiveEntry> entries = {
        {"image.tga", TgaFromRgba(100, 30, DistinctPixels(100, 30))},
        {"font.tga", TgaFromRgba(256, 256, DistinctPixels(256, 256))},
        {"font128.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))},
        {"wide.tga", TgaFromRgba(256, 128, DistinctPixels(256, 128))},
        {"shadow.tga", TgaFromRgba(4, 2, ShadowColours)},
        {"pictures\\deep.tga", TgaFromRgba(300, 200, DistinctPixels(300, 200))},
    };
    Archives made{dir + "/iface.dat", dir + "/packed.rar"};
    EXPECT_TRUE(CreateArchive(made.stored, entries, "store"));
    EXPECT_TRUE(CreateArchive(made.packed, entries, "best"));
    return made;
  }();
  return archives;
}

Bytes ReadBack(const Texture& texture) {
  uint8_t* block = ReadBackTexture(texture);
  if (block == nullptr) return {};
  Bytes pixels(block, block + size_t{texture.width} * texture.height * 4);
  std::free(block);
  return pixels;
}

}  // namespace

TEST(LoadTexture, DecodesAndUploadsAnArchiveEntry) {
  REQUIRE_GL();
  for (const std::string& archive : {TestArchives().stored, TestArchives().packed}) {
    SCOPED_TRACE(archive);
    Texture texture;
    texture.drawnScaled = true;  // power-of-two sides wherever it is drawn
    LoadTexture(texture, archive.c_str(), "image.tga", PixelRule{});
    EXPECT_TRUE(texture.hasImage);
    EXPECT_EQ(texture.paddedWidth, 128u);
    EXPECT_EQ(ReadBack(texture), DistinctPixels(100, 30));

    Texture deep;
    LoadTexture(deep, archive.c_str(), "pictures\\deep.tga", PixelRule{});
    EXPECT_EQ(ReadBack(deep), DistinctPixels(300, 200));
  }
}

TEST(LoadTexture, MissingEntryLeavesTheTextureEmpty) {
  REQUIRE_GL();
  const std::string archive = TestArchives().stored;
  Texture texture;
  LoadTexture(texture, archive.c_str(), "missing.tga", PixelRule{});
  EXPECT_FALSE(texture.hasImage);
  EXPECT_EQ(texture.glName, 0u);
  EXPECT_EQ(texture.pixels, nullptr);
  EXPECT_EQ(texture.width, 0u);
  EXPECT_EQ(ReadBackTexture(texture), nullptr);
}

// A run-length TGA of `width` x `height` pixels of one colour, in runs of 128: a few hundred
// bytes can claim a picture of any size.
Bytes OneColourRuns(uint16_t width, uint16_t height) {
  Bytes runs;
  for (uint64_t left = uint64_t{width} * height; left > 0; left -= std::min<uint64_t>(left, 128)) {
    runs.insert(runs.end(),
                {static_cast<uint8_t>(0x80 | (std::min<uint64_t>(left, 128) - 1)), 10, 20, 30});
  }
  TgaShape shape;
  shape.imageType = 10;
  shape.depth = 24;
  shape.width = width;
  shape.height = height;
  return MakeTga(shape, runs);
}

// Pictures wider or taller than the OpenGL implementation's largest texture are refused from
// their header, as soon as the reader has unpacked it, before the pixels are unpacked or
// decoded: the texture stays empty, its sizes unwritten, and the load is reported with its
// reason. One exactly as wide as the largest texture loads.
TEST(LoadTexture, PicturesTheGlCannotHoldAreRefusedBeforeDecoding) {
  REQUIRE_GL();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  ASSERT_LT(largest, 65535) << "no TGA is too large for this implementation";
  auto side = static_cast<uint16_t>(largest);
  std::string dir = MakeTempDir("gfx-too-large");
  ASSERT_TRUE(CreateArchive(dir + "/iface.dat",
                            {{"fits.tga", OneColourRuns(side, 1)},
                             {"wide.tga", OneColourRuns(side + 1, 1)},
                             {"tall.tga", OneColourRuns(1, side + 1)}},
                            "best"));
  const std::string archive = dir + "/iface.dat";
  for (const char* name : {"wide.tga", "tall.tga"}) {
    SCOPED_TRACE(name);
    Texture texture;
    LoadTexture(texture, archive.c_str(), name, PixelRule{});
    EXPECT_FALSE(texture.hasImage);
    EXPECT_EQ(texture.glName, 0u);
    EXPECT_EQ(texture.pixels, nullptr);
    EXPECT_EQ(texture.width, 0u);
    EXPECT_EQ(texture.height, 0u);
    const std::vector<std::string>& said = ExtractionMessages();
    EXPECT_NE(std::find(said.begin(), said.end(),
                        std::string("Error - the first bytes of >") + name + "< were refused!"),
              said.end());
    auto record =
        std::find_if(LoadRecords().begin(), LoadRecords().end(), [&dir, name](const LoadRecord& r) {
          return r.archive == dir + "/iface.dat" && r.name == name;
        });
    ASSERT_NE(record, LoadRecords().end());
    const std::string problem = LoadProblem(*record);
    EXPECT_NE(
        problem.find("more than the largest texture (" + std::to_string(largest) + " a side)"),
        std::string::npos)
        << problem;
  }
  Texture fits;
  LoadTexture(fits, archive.c_str(), "fits.tga", PixelRule{});
  EXPECT_TRUE(fits.hasImage);
  EXPECT_EQ(fits.paddedWidth, static_cast<uint32_t>(largest));
}

TEST(LoadFont, SquareImagesOnly) {
  REQUIRE_GL();
  const std::string archive = TestArchives().packed;
  Font font;
  EXPECT_TRUE(LoadFont(font, archive.c_str(), "font.tga"));
  EXPECT_EQ(font.cellSize, 16u);
  EXPECT_NE(font.glName, 0u);
  Font small;
  EXPECT_TRUE(LoadFont(small, archive.c_str(), "font128.tga"));
  EXPECT_EQ(small.cellSize, 8u);
  Font wide;
  EXPECT_FALSE(LoadFont(wide, archive.c_str(), "wide.tga"));
  Font missing;
  EXPECT_FALSE(LoadFont(missing, archive.c_str(), "missing.tga"));
}

// A font image larger than the largest texture fails like any font that cannot be loaded,
// refused from its header with the reason reported (the pixels are not even there).
TEST(LoadFont, ImagesTheGlCannotHoldAreRefused) {
  REQUIRE_GL();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  ASSERT_LT(largest, 65535) << "no TGA is too large for this implementation";
  TgaShape shape;
  shape.imageType = 10;
  shape.depth = 24;
  shape.width = static_cast<uint16_t>(largest + 1);
  shape.height = shape.width;
  std::string dir = MakeTempDir("gfx-font-too-large");
  ASSERT_TRUE(CreateArchive(dir + "/iface.dat", {{"font.tga", MakeTga(shape, {})}}));
  const std::string archive = dir + "/iface.dat";
  Font font;
  EXPECT_FALSE(LoadFont(font, archive.c_str(), "font.tga"));
  EXPECT_EQ(font.glName, 0u);
  auto record =
      std::find_if(LoadRecords().begin(), LoadRecords().end(), [&dir](const LoadRecord& r) {
        return r.archive == dir + "/iface.dat" && r.name == "font.tga";
      });
  ASSERT_NE(record, LoadRecords().end());
  EXPECT_NE(LoadProblem(*record).find("more than the largest texture"), std::string::npos)
      << LoadProblem(*record);
}

TEST(BuildCursorShadow, MakesTheShadowFromShadowTga) {
  REQUIRE_GL();
  const std::string archive = TestArchives().stored;
  Texture shadow;
  BuildCursorShadow(shadow, archive.c_str());
  ASSERT_TRUE(shadow.hasImage);
  EXPECT_EQ(shadow.width, 4u);
  EXPECT_EQ(shadow.height, 2u);
  Bytes expected;
  for (uint8_t alpha : ShadowAlphas) expected.insert(expected.end(), {0, 0, 0, alpha});
  EXPECT_EQ(ReadBack(shadow), expected);
}

TEST(BuildCursorShadow, NoShadowWithoutTheImage) {
  REQUIRE_GL();
  std::string dir = MakeTempDir("gfx-no-shadow");
  ASSERT_TRUE(
      CreateArchive(dir + "/iface.dat", {{"cursor.tga", TgaFromRgba(1, 1, {1, 2, 3, 255})}}));
  const std::string archive = dir + "/iface.dat";
  Texture shadow;
  BuildCursorShadow(shadow, archive.c_str());
  EXPECT_FALSE(shadow.hasImage);
  EXPECT_EQ(shadow.glName, 0u);
}
