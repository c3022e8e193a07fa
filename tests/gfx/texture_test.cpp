// Textures on a real OpenGL context (Mesa): padding, upload state, the quads they draw (seen
// both through feedback mode and as pixels on the screen), read-back and replacement.
#include "gfx/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/tga.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/tga_maker.h"

namespace {

using Pixel = std::array<uint8_t, 4>;
const Pixel Background = {24, 35, 41, 255};  // the viewer's clear colour
const Pixel Red = {255, 0, 0, 255};

// What LoadTexture does, with the TGA file taken from memory instead of an archive.
void LoadFromRgba(Texture& texture, uint16_t width, uint16_t height, const Bytes& rgba) {
  Bytes file = TgaFromRgba(width, height, rgba);
  TgaResult image = DecodeTgaBlock(file.data(), file.size(), PixelRule{});
  ASSERT_TRUE(image.Ok());
  texture.pixels = image.pixels;
  texture.width = image.width;
  texture.height = image.height;
  UploadTexture(texture);
}

Bytes Solid(uint32_t width, uint32_t height, Pixel colour) {
  Bytes rgba;
  for (uint32_t i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), colour.begin(), colour.end());
  return rgba;
}

GLint BoundTexture() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

// Pixel values of a row's identifying colour: R and G carry the row number.
Pixel RowColour(uint32_t row) {
  return {static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8), 77, 255};
}

}  // namespace

TEST(NextPowerOfTwo, AtLeast64AndNeverBelowN) {
  const std::pair<uint32_t, uint32_t> table[] = {{0, 64},    {1, 64},     {64, 64},      {65, 128},
                                                 {100, 128}, {128, 128},  {129, 256},    {300, 512},
                                                 {512, 512}, {800, 1024}, {65535, 65536}};
  for (auto [n, expected] : table) EXPECT_EQ(NextPowerOfTwo(n), expected) << n;
}

TEST(Texture, UploadPadsToPowerOfTwoWithTheImageInTheCorner) {
  REQUIRE_GL();
  Texture texture;
  texture.drawnScaled = true;  // stored with power-of-two sides wherever it is drawn
  LoadFromRgba(texture, 100, 30, DistinctPixels(100, 30));
  EXPECT_TRUE(texture.hasImage);
  EXPECT_EQ(texture.pixels, nullptr);
  EXPECT_NE(texture.glName, 0u);
  EXPECT_EQ(texture.width, 100u);
  EXPECT_EQ(texture.height, 30u);
  EXPECT_EQ(texture.paddedWidth, 128u);
  EXPECT_EQ(texture.paddedHeight, 64u);

  glBindTexture(GL_TEXTURE_2D, texture.glName);
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
  EXPECT_EQ(value, 128);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
  EXPECT_EQ(value, 64);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_MODULATE);

  // The whole padded texture: the image in rows 0..29, columns 0..99, transparent black
  // elsewhere.
  std::vector<uint8_t> padded(128 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
  Bytes image = DistinctPixels(100, 30);
  for (uint32_t row = 0; row < 64; ++row) {
    for (uint32_t column = 0; column < 128; ++column) {
      const uint8_t* texel = &padded[(row * 128 + column) * 4];
      bool inside = row < 30 && column < 100;
      Pixel expected = {0, 0, 0, 0};
      if (inside) std::memcpy(expected.data(), &image[(row * 100 + column) * 4], 4);
      ASSERT_EQ(0, std::memcmp(texel, expected.data(), 4)) << column << "," << row;
    }
  }
}

TEST(Texture, QuadReachesTheImagesShareOfThePaddedTexture) {
  REQUIRE_GL();
  Texture texture;
  texture.drawnScaled = true;
  LoadFromRgba(texture, 100, 30, DistinctPixels(100, 30));
  FeedbackCapture drawn = CaptureDrawing([&] { DrawTexture(texture, 0, 0, 0, 1.0f); });
  std::vector<FeedbackVertex> expected = {{0, 0, 0.5f, 0, 0},
                                          {0, 30, 0.5f, 0, 0.46875f},
                                          {100, 0, 0.5f, 0.78125f, 0},
                                          {100, 30, 0.5f, 0.78125f, 0.46875f}};
  EXPECT_TRUE(SameCorners(drawn, expected));
}

TEST(Texture, DrawTextureScalesAboutTheScreenOrigin) {
  REQUIRE_GL();
  Texture texture;
  texture.drawnScaled = true;
  LoadFromRgba(texture, 100, 50, Solid(100, 50, Red));
  ClearScreen();
  DrawTexture(texture, 10, 20, -2, 2.0f);
  // Inside (20, 40)-(220, 140): red; the edge pixels are lit (the linear filter blends them
  // with the transparent border texels); everything outside is untouched.
  EXPECT_EQ(ReadPixel(21, 41), Red);
  EXPECT_EQ(ReadPixel(218, 138), Red);
  EXPECT_EQ(ReadPixel(120, 90), Red);
  for (auto [x, y] : {std::pair{20, 40}, {219, 139}, {20, 139}, {219, 40}}) {
    EXPECT_NE(ReadPixel(x, y), Background) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{19, 40}, {20, 39}, {220, 139}, {219, 140}, {10, 20}, {221, 141}}) {
    EXPECT_EQ(ReadPixel(x, y), Background) << x << "," << y;
  }
}

TEST(Texture, EmptyTextureDrawsNothingAndTouchesNoState) {
  REQUIRE_GL();
  Texture other;
  LoadFromRgba(other, 2, 2, Solid(2, 2, Red));
  glBindTexture(GL_TEXTURE_2D, other.glName);
  GLint depthBefore = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

  Texture empty;
  ViewTexture emptyView;
  emptyView.viewWidth = 10;
  emptyView.viewHeight = 10;
  ClearScreen();
  FeedbackCapture drawn = CaptureDrawing([&] {
    DrawTexture(empty, 0, 0, 0, 1.0f);
    DrawTextureRegion(emptyView, 0, 0, 0, 1.0f);
  });
  DrawTexture(empty, 0, 0, 0, 1.0f);
  DrawTextureRegion(emptyView, 0, 0, 0, 1.0f);

  EXPECT_EQ(drawn.polygons, 0);
  EXPECT_EQ(BoundTexture(), static_cast<GLint>(other.glName));
  GLint depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(ReadPixel(5, 5), Background);
}

TEST(Texture, ReadBackGivesTheDecodedPixelsWithoutPadding) {
  REQUIRE_GL();
  Texture texture;
  EXPECT_EQ(ReadBackTexture(texture), nullptr);  // never uploaded

  Bytes image = DistinctPixels(100, 30);
  LoadFromRgba(texture, 100, 30, image);
  uint8_t* block = ReadBackTexture(texture);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Bytes(block, block + 3000 * 4), image);
  std::free(block);
}

TEST(Texture, ReplaceDeletesTheOldNameAndUploadsTheNewImage) {
  REQUIRE_GL();
  Texture texture;
  texture.drawnScaled = true;
  LoadFromRgba(texture, 100, 30, DistinctPixels(100, 30));
  uint32_t oldName = texture.glName;

  Bytes replacement = Solid(70, 80, {1, 2, 3, 4});
  ReplaceTexture(texture, 70, 80, replacement.data());
  EXPECT_NE(texture.glName, 0u);
  EXPECT_TRUE(glIsTexture(texture.glName));
  // The old name is gone (a driver that hands a deleted name out again may reuse it here).
  if (texture.glName != oldName) {
    EXPECT_FALSE(glIsTexture(oldName));
  }
  EXPECT_EQ(texture.width, 70u);
  EXPECT_EQ(texture.height, 80u);
  EXPECT_EQ(texture.paddedWidth, 128u);
  EXPECT_EQ(texture.paddedHeight, 128u);
  EXPECT_TRUE(texture.hasImage);
  EXPECT_EQ(texture.pixels, nullptr);
  uint8_t* block = ReadBackTexture(texture);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Bytes(block, block + 70 * 80 * 4), replacement);
  std::free(block);
}

// An image the OpenGL implementation refuses (here: wider than its largest texture) leaves
// the texture without an image and without a name, as a failed load does.
TEST(Texture, UploadTheImplementationRefusesHoldsNoImage) {
  REQUIRE_GL();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  uint32_t width = static_cast<uint32_t>(largest) * 2;
  Bytes wide = Solid(width, 1, Red);
  Texture texture;
  ReplaceTexture(texture, width, 1, wide.data());
  EXPECT_FALSE(texture.hasImage);
  EXPECT_EQ(texture.glName, 0u);
  EXPECT_EQ(texture.pixels, nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the refusal was taken up";
  // The next upload is not blamed for it.
  LoadFromRgba(texture, 2, 2, Solid(2, 2, Red));
  EXPECT_TRUE(texture.hasImage);
}

TEST(Texture, ReleaseForgetsTheName) {
  REQUIRE_GL();
  Texture texture;
  LoadFromRgba(texture, 2, 2, Solid(2, 2, Red));
  uint32_t name = texture.glName;
  ReleaseTexture(texture);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(texture.glName, 0u);
  // Nothing is drawn and nothing is bound any more.
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(CaptureDrawing([&] { DrawTexture(texture, 0, 0, 0, 1.0f); }).polygons, 0);
  EXPECT_EQ(BoundTexture(), 0);
}

// A 327 x 1000 image whose rows carry their own number, seen through a 327 x 255 view.
TEST(ViewTexture, ShowsRowsCountedDownFromTheTop) {
  REQUIRE_GL();
  Bytes rows;
  for (uint32_t row = 0; row < 1000; ++row) {
    Pixel colour = RowColour(row);
    for (int column = 0; column < 327; ++column)
      rows.insert(rows.end(), colour.begin(), colour.end());
  }
  ViewTexture view;
  view.drawnScaled = true;
  LoadFromRgba(view, 327, 1000, rows);
  view.viewWidth = 327;
  view.viewHeight = 255;

  for (auto [viewY, bottomRow] : {std::pair{0.0f, 745u}, {10.0f, 735u}}) {
    SCOPED_TRACE(testing::Message() << "viewY " << viewY);
    view.viewY = viewY;
    ClearScreen();
    DrawTextureRegion(view, 0, 0, -2, 1.0f);
    EXPECT_EQ(ReadPixel(5, 0), RowColour(bottomRow));
    EXPECT_EQ(ReadPixel(300, 100), RowColour(bottomRow + 100));
    EXPECT_EQ(ReadPixel(5, 254), RowColour(bottomRow + 254));
    EXPECT_EQ(ReadPixel(5, 255), Background);
    EXPECT_EQ(ReadPixel(327, 5), Background);
  }

  view.viewY = 10;
  FeedbackCapture drawn = CaptureDrawing([&] { DrawTextureRegion(view, 40, 50, 0, 1.0f); });
  std::vector<FeedbackVertex> expected = {{40, 50, 0.5f, 0, 735 / 1024.0f},
                                          {40, 305, 0.5f, 0, 990 / 1024.0f},
                                          {367, 50, 0.5f, 327 / 512.0f, 735 / 1024.0f},
                                          {367, 305, 0.5f, 327 / 512.0f, 990 / 1024.0f}};
  EXPECT_TRUE(SameCorners(drawn, expected));
}

// Where OpenGL takes textures of any size, an image drawn only at its own size is stored with
// one transparent column and row beside it, and its quad reaches w / (w + 1) and h / (h + 1).
TEST(Texture, UnscaledImageIsStoredWithOneColumnAndRowOfPadding) {
  REQUIRE_GL();
  if (!AnyTextureSize()) GTEST_SKIP() << "this OpenGL wants power-of-two textures";
  Texture texture;
  LoadFromRgba(texture, 100, 30, DistinctPixels(100, 30));
  EXPECT_EQ(texture.paddedWidth, 101u);
  EXPECT_EQ(texture.paddedHeight, 31u);
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
  EXPECT_EQ(value, 101);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
  EXPECT_EQ(value, 31);

  std::vector<uint8_t> stored(101 * 31 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, stored.data());
  Bytes image = DistinctPixels(100, 30);
  for (uint32_t row = 0; row < 31; ++row) {
    for (uint32_t column = 0; column < 101; ++column) {
      Pixel expected = {0, 0, 0, 0};
      if (row < 30 && column < 100)
        std::memcpy(expected.data(), &image[(row * 100 + column) * 4], 4);
      ASSERT_EQ(0, std::memcmp(&stored[(row * 101 + column) * 4], expected.data(), 4))
          << column << "," << row;
    }
  }

  FeedbackCapture drawn = CaptureDrawing([&] { DrawTexture(texture, 0, 0, 0, 1.0f); });
  std::vector<FeedbackVertex> expected = {{0, 0, 0.5f, 0, 0},
                                          {0, 30, 0.5f, 0, 30 / 31.0f},
                                          {100, 0, 0.5f, 100 / 101.0f, 0},
                                          {100, 30, 0.5f, 100 / 101.0f, 30 / 31.0f}};
  EXPECT_TRUE(SameCorners(drawn, expected));
}

// At scale 1 the storage does not show: an image stored with one column and row of padding
// draws the same pixels as the same image stored with power-of-two sides, whole or through a
// view, also half transparent over the screen.
TEST(Texture, UnscaledImageDrawsTheSamePixelsWhateverItsStorage) {
  REQUIRE_GL();
  struct Case {
    uint16_t width, height;
    int32_t x, y;
  };
  const Case cases[] = {{100, 30, 0, 0},      {1, 1, 13, 7},        {64, 64, 100, 200},
                        {7, 200, 799 - 7, 3}, {327, 255, 250, 300}, {65, 129, -20, -30}};
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
    Bytes rgba = DistinctPixels(test.width, test.height);
    for (size_t i = 3; i < rgba.size(); i += 8) rgba[i] = static_cast<uint8_t>(i * 7);
    ViewTexture tight, powerOfTwo;
    powerOfTwo.drawnScaled = true;
    LoadFromRgba(tight, test.width, test.height, rgba);
    LoadFromRgba(powerOfTwo, test.width, test.height, rgba);
    for (ViewTexture* view : {&tight, &powerOfTwo}) {
      view->viewWidth = std::max(1, test.width / 2);
      view->viewHeight = std::max(1, test.height / 3);
      view->viewX = static_cast<float>(test.width / 4);
      view->viewY = static_cast<float>(test.height / 5);
    }
    auto screen = [&](const ViewTexture& texture) {
      ClearScreen();
      DrawTexture(texture, test.x, test.y, -2, 1.0f);
      DrawTextureRegion(texture, test.x + 3, test.y + 40, -1, 1.0f);
      std::vector<uint8_t> pixels(800 * 600 * 4);
      glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      return pixels;
    };
    EXPECT_TRUE(screen(tight) == screen(powerOfTwo));
  }
}
