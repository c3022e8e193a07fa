// The bitmap font on a real OpenGL context: cell size, and where DrawText puts each glyph,
// seen through feedback mode and by the pixels it lights.
#include "gfx/font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/tga.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/tga_maker.h"

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel Background = {24, 35, 41, 255};

// Every cell of the glyph image is filled with a colour of its own: red is the byte value.
Pixel CellColour(int c) {
  return {static_cast<uint8_t>(c), static_cast<uint8_t>(255 - c), 128, 255};
}

// A side x side glyph image in the decoder's row order (row 0 at the bottom, so grid row 0
// is the top 1/16 of the rows).
Bytes GlyphGrid(uint32_t side) {
  uint32_t cell = side / 16;
  Bytes rgba;
  for (uint32_t row = 0; row < side; ++row) {
    for (uint32_t column = 0; column < side; ++column) {
      int c = int(15 - row / cell) * 16 + int(column / cell);
      Pixel colour = CellColour(c);
      rgba.insert(rgba.end(), colour.begin(), colour.end());
    }
  }
  return rgba;
}

// What LoadFont does, with the TGA file taken from memory instead of an archive.
bool LoadFontFromRgba(Font& font, uint16_t width, uint16_t height, const Bytes& rgba) {
  Bytes file = TgaFromRgba(width, height, rgba);
  TgaResult image = DecodeTgaBlock(file.data(), file.size(), PixelRule{.colourKey = true});
  if (!image.Ok()) return false;
  bool loaded = UploadFont(font, image.pixels, image.width, image.height);
  std::free(image.pixels);
  return loaded;
}

// The font as start-up leaves it: a 256 x 256 image, cell 16, advance 8, line step 12.
Font& StartupFont() {
  static Font font;
  if (font.glName == 0) {
    EXPECT_TRUE(LoadFontFromRgba(font, 256, 256, GlyphGrid(256)));
    font.advanceAdjust = -8;
    font.lineAdjust = -4;
  }
  return font;
}

}  // namespace

TEST(Font, CellSizeIsAPartOfSixteenOfASquareImage) {
  REQUIRE_GL();
  Font big;
  ASSERT_TRUE(LoadFontFromRgba(big, 256, 256, GlyphGrid(256)));
  EXPECT_EQ(big.cellSize, 16u);
  EXPECT_NE(big.glName, 0u);
  glBindTexture(GL_TEXTURE_2D, big.glName);
  GLint side = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side);
  EXPECT_EQ(side, 256);  // its own size, no padding

  Font small;
  ASSERT_TRUE(LoadFontFromRgba(small, 128, 128, GlyphGrid(128)));
  EXPECT_EQ(small.cellSize, 8u);

  Font notSquare;
  EXPECT_FALSE(LoadFontFromRgba(notSquare, 256, 128, Bytes(256 * 128 * 4, 255)));
  EXPECT_EQ(notSquare.glName, 0u);
}

// 'A' is byte 0x41: grid row 4, column 1. 'B' starts one advance (8 pixels) further on.
TEST(Font, DrawTextSendsOneQuadPerGlyphAtThePen) {
  REQUIRE_GL();
  Font& font = StartupFont();
  FeedbackCapture drawn = CaptureDrawing([&] { DrawText(font, 100, 200, 0, "AB"); });
  EXPECT_EQ(drawn.polygons % 2, 0);
  EXPECT_TRUE(SameCorners(drawn, {{100, 200, 0.5f, 0.0625f, 0.6875f},
                                  {116, 200, 0.5f, 0.125f, 0.6875f},
                                  {116, 216, 0.5f, 0.125f, 0.75f},
                                  {100, 216, 0.5f, 0.0625f, 0.75f},
                                  {108, 200, 0.5f, 0.125f, 0.6875f},
                                  {124, 200, 0.5f, 0.1875f, 0.6875f},
                                  {124, 216, 0.5f, 0.1875f, 0.75f},
                                  {108, 216, 0.5f, 0.125f, 0.75f}}));

  // Byte 0xFF: the bottom-right cell of the picture.
  drawn = CaptureDrawing([&] { DrawText(font, 0, 0, -2, "\xFF"); });
  EXPECT_TRUE(SameCorners(drawn, {{0, 0, 0.7f, 0.9375f, 0},
                                  {16, 0, 0.7f, 1, 0},
                                  {16, 16, 0.7f, 1, 0.0625f},
                                  {0, 16, 0.7f, 0.9375f, 0.0625f}}));

  // An empty string draws nothing but binds the font.
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(CaptureDrawing([&] { DrawText(font, 0, 0, 0, ""); }).polygons, 0);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, static_cast<GLint>(font.glName));
}

struct Lit {
  int x, y;
  int glyph;  // byte value whose cell colour shows there; -1 for the background
};

struct TextCase {
  const char* what;
  std::string text;
  std::vector<Lit> pixels;
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.what;
}

class DrawTextPixels : public testing::TestWithParam<TextCase> {};

// Drawn at (100, 200) with the start-up font; later glyphs cover earlier ones where they
// overlap.
TEST_P(DrawTextPixels, LightTheGlyphCellsAtThePen) {
  REQUIRE_GL();
  Font& font = StartupFont();
  ClearScreen();
  DrawText(font, 100, 200, -2, GetParam().text.c_str());
  for (const Lit& lit : GetParam().pixels) {
    Pixel expected = lit.glyph < 0 ? Background : CellColour(lit.glyph);
    EXPECT_EQ(ReadPixel(lit.x, lit.y), expected) << lit.x << "," << lit.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Font, DrawTextPixels,
    testing::Values(
        TextCase{"TwoLetters",
                 "AB",
                 {{100, 200, 'A'},
                  {107, 215, 'A'},
                  {108, 200, 'B'},
                  {123, 215, 'B'},
                  {99, 200, -1},
                  {124, 200, -1},
                  {100, 199, -1},
                  {100, 216, -1}}},
        TextCase{"LineFeedStepsDown12",
                 "A\nB",
                 {{100, 188, 'B'},
                  {115, 203, 'B'},
                  {100, 204, 'A'},
                  {115, 215, 'A'},
                  {100, 187, -1},
                  {116, 188, -1}}},
        TextCase{
            "TabAdvancesFourCharacters",
            "\tA",
            {{100, 200, -1}, {131, 200, -1}, {132, 200, 'A'}, {147, 215, 'A'}, {148, 200, -1}}},
        TextCase{"SpaceIsAGlyph", " A", {{100, 200, ' '}, {107, 215, ' '}, {108, 200, 'A'}}},
        TextCase{"ControlByteIsAGlyph", "\x01", {{100, 200, 1}, {115, 215, 1}}},
        TextCase{"ByteFFIsAGlyph", "\xFF", {{100, 200, 0xFF}, {115, 215, 0xFF}}}),
    [](const testing::TestParamInfo<TextCase>& testCase) { return testCase.param.what; });
