// The cursor shadow: the per-pixel rule, and the texture it rebuilds on a real OpenGL context.
#include "gfx/cursor_shadow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "gfx/tga.h"
#include "tests/support/gl_context.h"
#include "tests/support/tga_maker.h"

namespace {

struct ShadowCase {
  std::array<uint8_t, 3> colour;
  uint8_t alpha;
};

// Grey levels, then colours whose bytes read as signed values do not average plainly.
constexpr ShadowCase ShadowTable[] = {
    {{0, 0, 0}, 255},     {{64, 64, 64}, 191},  {{128, 128, 128}, 127}, {{200, 200, 200}, 55},
    {{255, 255, 255}, 0}, {{100, 50, 30}, 195}, {{200, 0, 0}, 17},      {{255, 0, 0}, 255},
};

}  // namespace

TEST(CursorShadow, PixelRule) {
  for (const ShadowCase& c : ShadowTable) {
    uint8_t pixel[4] = {c.colour[0], c.colour[1], c.colour[2], 77};
    ShadowPixel(pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], c.alpha) << int{c.colour[0]} << "," << int{c.colour[1]} << ","
                                 << int{c.colour[2]};
  }
}

// The image of the table's colours, loaded as BuildCursorShadow loads "shadow.tga" (alpha
// 128, no key), becomes the shadow under a new texture name.
TEST(CursorShadow, RebuildsTheTextureUnderANewName) {
  REQUIRE_GL();
  Bytes rgba;
  for (const ShadowCase& c : ShadowTable)
    rgba.insert(rgba.end(), {c.colour[0], c.colour[1], c.colour[2], 255});
  Bytes file = TgaFromRgba(4, 2, rgba);
  Texture shadow;
  TgaResult image = DecodeTgaBlock(file.data(), file.size(), PixelRule{.alpha = 128});
  ASSERT_TRUE(image.Ok());
  shadow.pixels = image.pixels;
  shadow.width = image.width;
  shadow.height = image.height;
  UploadTexture(shadow);
  uint32_t loadedName = shadow.glName;

  TurnIntoShadow(shadow);
  EXPECT_EQ(shadow.width, 4u);
  EXPECT_EQ(shadow.height, 2u);
  EXPECT_TRUE(shadow.hasImage);
  EXPECT_NE(shadow.glName, 0u);
  EXPECT_NE(shadow.glName, loadedName);
  EXPECT_FALSE(glIsTexture(loadedName));

  uint8_t* block = ReadBackTexture(shadow);
  ASSERT_NE(block, nullptr);
  for (size_t i = 0; i < std::size(ShadowTable); ++i) {
    EXPECT_EQ(block[i * 4 + 0], 0);
    EXPECT_EQ(block[i * 4 + 1], 0);
    EXPECT_EQ(block[i * 4 + 2], 0);
    EXPECT_EQ(block[i * 4 + 3], ShadowTable[i].alpha) << i;
  }
  std::free(block);
}

// Without an image there is no shadow, and nothing is made.
TEST(CursorShadow, NothingWithoutAnImage) {
  REQUIRE_GL();
  Texture shadow;
  TurnIntoShadow(shadow);
  EXPECT_FALSE(shadow.hasImage);
  EXPECT_EQ(shadow.glName, 0u);
}
