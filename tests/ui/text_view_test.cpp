#include "ui/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/font.h"
#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"

namespace {
// TextFont with the metrics of a 256 x 256 font image after start-up: cells of 16 pixels,
// columns of 8 and rows of 12. Restores the font afterwards.
struct TextViewTest : testing::Test {
  Font saved;
  void SetUp() override {
    saved.cellSize = TextFont.cellSize;
    saved.advanceAdjust = TextFont.advanceAdjust;
    saved.lineAdjust = TextFont.lineAdjust;
    SetMetrics(16, -8, -4);
  }
  void TearDown() override { SetMetrics(saved.cellSize, saved.advanceAdjust, saved.lineAdjust); }
  static void SetMetrics(uint32_t cellSize, int32_t advanceAdjust, int32_t lineAdjust) {
    TextFont.cellSize = cellSize;
    TextFont.advanceAdjust = advanceAdjust;
    TextFont.lineAdjust = lineAdjust;
  }
};

// Sizes the view, wraps the text and returns the buffer up to its first zero byte.
std::string Wrap(TextView& view, uint32_t width, uint32_t height, const std::string& text) {
  view.width = width;
  view.height = height;
  view.SetText(text.c_str());
  view.Refresh();
  return std::string(view.lines.data());
}

std::string Wrap(uint32_t width, uint32_t height, const std::string& text) {
  TextView view("");
  return Wrap(view, width, height, text);
}
}  // namespace

TEST_F(TextViewTest, WrapsIntoFixedWidthRows) {
  struct Case {
    uint32_t width, height;
    std::string text, rows;
  } cases[] = {
      {80, 48, "Hello world, this is a test.", "Hello     \nworld,    \nthis is a \ntest."},
      {80, 48, "abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
      // The long word moves to a fresh row and is cut there.
      {80, 48, "ab abcdefghijklmnop", "ab        \nabcdefghij\nklmnop"},
      {80, 48, "one two\nthree", "one two   \nthree"},
      // The first row is full before the line feed is read: the line feed makes a blank row.
      {80, 48, "klmnopqrst\nx", "klmnopqrst\n          \nx"},
      {80, 24, "   x  y", "x  y"},
      // A comma stays with its word; a full stop may start the next row alone.
      {32, 24, "a, b. c", "a, b\n. c"},
      {40, 24, "caf\xE9 ol\xE9", "caf\xE9 \nol\xE9"},
      // Text beyond the last row is left out, without a mark; the last row was completed.
      {80, 24, "one two three four five six", "one two   \nthree four\n"},
      {80, 48, "", ""},
      // A lone comma is a word; a word's comma counts with the word.
      {40, 24, "abcd, x", "abcd,\nx"},
      {40, 24, "abc ,,d", "abc ,\n,d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrap(c.width, c.height, c.text), c.rows) << c.text;
  }
}

TEST_F(TextViewTest, BufferHoldsRowsOfColsPlusOneBytes) {
  TextView view("");
  Wrap(view, 80, 48, "Hello world, this is a test.");
  EXPECT_EQ(view.lines.size(), 4u * 11 + 1);
  // The last row is neither padded nor terminated: zeros follow it to the end.
  EXPECT_EQ(std::string(view.lines.data() + 33), "test.");
  for (size_t i = 33 + 5; i < view.lines.size(); ++i) EXPECT_EQ(view.lines[i], '\0') << i;
}

// A tab counts as up to four columns; its byte sits in the first, spaces fill the rest, so
// that the text after it is kept.
TEST_F(TextViewTest, TabTakesUpToFourColumns) {
  EXPECT_EQ(Wrap(80, 24, "a\tb"), "a\t   b");
  EXPECT_EQ(Wrap(80, 24, "abcdefgh\tij"), "abcdefgh\t \nij");
}

TEST_F(TextViewTest, NextWordTakesWordCharactersAndOneComma) {
  TextView view("it's 50%, @home! x.y [a] ,, \xC0\xBF\xFF");
  struct Case {
    size_t position;
    std::string word;
  } cases[] = {
      {0, "it's"},  {5, "50%,"}, {10, "@home!"}, {16, ""}, {17, "x"}, {18, ""},
      {19, "y"},    {21, ""},    {22, "a"},      {23, ""}, {25, ","}, {26, ","},
      {28, "\xC0"}, {29, ""},    {30, "\xFF"},   {31, ""}, {32, ""},  {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(view.NextWord(c.position), c.word) << c.position;
}

TEST_F(TextViewTest, SetTextMarksDirtyOnlyForADifferentText) {
  TextView view("one");
  EXPECT_FALSE(view.dirty);
  Wrap(view, 80, 24, "one two");
  view.SetText("one two");
  EXPECT_FALSE(view.dirty);
  view.SetText("one two three");
  EXPECT_TRUE(view.dirty);
  EXPECT_EQ(*view.text, "one two three");
}

// A null text is an empty one, whether it comes first or replaces a text.
TEST_F(TextViewTest, NullTextIsEmpty) {
  TextView view(nullptr);
  EXPECT_EQ(*view.text, "");
  EXPECT_EQ(Wrap(view, 80, 24, "one"), "one");
  view.SetText(nullptr);
  EXPECT_TRUE(view.dirty);
  EXPECT_EQ(*view.text, "");
  view.Refresh();
  EXPECT_EQ(std::string(view.lines.data()), "");
  EXPECT_EQ(view.NextWord(0), "");
  view.SetText(nullptr);
  EXPECT_FALSE(view.dirty);
}

// The constructor wraps at once, while the rectangle is still 0 x 0: nothing to show.
TEST_F(TextViewTest, StartsWithAnEmptyBuffer) {
  TextView view("Hello");
  EXPECT_EQ(view.kind, ControlKind::TextView);
  EXPECT_EQ(*view.text, "Hello");
  EXPECT_EQ(std::string(view.lines.data()), "");
}

// A font whose adjustment eats its whole cell (a 128 x 128 image gives cells of 8, and the
// start-up adjustment -8 makes a step of 0) has no columns, and no division by zero happens.
TEST_F(TextViewTest, NoColumnsOrRowsWhenTheStepIsNotPositive) {
  struct Case {
    uint32_t cellSize;
    int32_t advanceAdjust, lineAdjust;
    uint32_t cols, rows;
  } cases[] = {
      {16, -8, -4, 10, 4}, {8, -8, -4, 0, 12}, {8, -9, -8, 0, 0},
      {4, -8, -4, 0, 0},   {16, 1, 1, 4, 2},   {0, 1, 1, 80, 48},
  };
  for (const Case& c : cases) {
    SetMetrics(c.cellSize, c.advanceAdjust, c.lineAdjust);
    SCOPED_TRACE(testing::Message() << c.cellSize << " " << c.advanceAdjust << " " << c.lineAdjust);
    EXPECT_EQ(TextColumns(TextFont, 80), c.cols);
    EXPECT_EQ(TextRows(TextFont, 48), c.rows);
    const std::string rows = Wrap(80, 48, "Hello world");
    if (c.cols == 0 || c.rows == 0) {
      EXPECT_EQ(rows, "");
    }
  }
}

// The rows are drawn with the font: the first with its cells' bottom at y, the next one line
// step (12 pixels) lower. Each glyph of the test font fills the left half of its cell with a
// colour of its own, so each character shows as an 8-pixel-wide block of its colour.
TEST_F(TextViewTest, DrawsTheRowsWithTheFont) {
  REQUIRE_GL();
  auto glyphColour = [](unsigned c) { return Rgba{uint8_t(c), uint8_t(255 - c), 60, 255}; };
  std::vector<uint8_t> image(256 * 256 * 4, 0);
  for (unsigned c = 0; c < 256; ++c) {
    if (c == ' ') continue;  // a blank glyph
    const unsigned left = (c % 16) * 16, bottom = (15 - c / 16) * 16;
    for (unsigned row = bottom; row < bottom + 16; ++row) {
      for (unsigned col = left; col < left + 8; ++col) {
        const Rgba colour = glyphColour(c);
        std::copy(colour.begin(), colour.end(), image.begin() + (row * 256 + col) * 4);
      }
    }
  }
  Font font;
  ASSERT_TRUE(UploadFont(font, image.data(), 256, 256));
  TextFont.glName = font.glName;
  TextView view("");
  view.x = 100;
  view.y = 400;
  view.depth = -2;
  Wrap(view, 80, 48, "Hello world, this");
  view.SetText("Hi there, you");
  ClearScreen();
  view.Draw(3.0f);
  TextFont.glName = 0;
  EXPECT_FALSE(view.dirty);
  EXPECT_EQ(ScreenColour(103, 405), glyphColour('H'));
  EXPECT_EQ(ScreenColour(111, 405), glyphColour('i'));
  EXPECT_EQ(ScreenColour(119, 405), ClearColour);
  EXPECT_EQ(ScreenColour(127, 405), glyphColour('t'));
  EXPECT_EQ(ScreenColour(103, 393), glyphColour('y'));
  EXPECT_EQ(ScreenColour(119, 393), glyphColour('u'));
  EXPECT_EQ(ScreenColour(103, 381), ClearColour);
}
