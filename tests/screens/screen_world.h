// The viewer started once per test process on a small pack made by the test: an interface
// archive and a pack archive written with `zyt create` from generated TGA images and real
// modules, read back by the real start-up into a real OpenGL window. Tests drive the real
// loop through the scripted input source, with a clock that moves only when they say.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/scripted_input.h"

struct Control;
struct Page;

// Colours of the generated images, as R, G, B; every image is one plain colour except the
// font and the text images.
using Rgb = std::array<uint8_t, 3>;
// Page backgrounds are 300 x 300, centred: they cover x 250 to 549 and y 150 to 449.
inline constexpr Rgb MainColour{200, 40, 40};
inline constexpr Rgb InfoColour{40, 200, 40};
inline constexpr Rgb AboutColour{40, 200, 200};
inline constexpr Rgb HelpColour{200, 40, 200};
inline constexpr Rgb PicturesColour{40, 40, 200};
inline constexpr Rgb MusicColour{200, 200, 40};
// The quit panel, 200 x 100, drawn with alpha 190: x 300 to 499, y 250 to 349.
inline constexpr Rgb QuitColour{250, 250, 250};
// Every button's normal and highlighted image.
inline constexpr Rgb ButtonColour{120, 120, 120};
inline constexpr Rgb HighlightColour{90, 160, 220};
inline constexpr Rgb ClearColour{24, 35, 41};  // the viewer's clear colour, read back
// Picture i is this colour with its blue channel at 10 + 10 x i.
inline constexpr Rgb PictureColourBase{230, 120, 0};
// A text image of the text pages: 327 x 300, its row r from the top coloured (100, r, 50).
inline constexpr uint32_t TextImageHeight = 300;

// Full pictures: 0 is 156 x 120, 1 is 1000 x 20 (wider than the screen), the rest 32 x 24.
// Thumbnails are all 40 x 30.
inline constexpr uint32_t ThumbWidth = 40;
inline constexpr uint32_t ThumbHeight = 30;

// Module titles, written into copies of one real module, in playlist order.
inline constexpr const char* ModuleTitles[7] = {"Matthias", "abc",   "third",  "fourth",
                                                "fifth",    "sixth", "seventh"};

// Starts the viewer in a fresh folder with the generated archives; false when no display or
// the archives could not be made (the reason is in why).
bool StartWorld(const std::string& folder, std::string* why);
// Shuts the viewer down and releases the world's textures.
void StopWorld();
bool WorldStarted();
ScriptedInput& World();

// The fixture of every screen test: puts the cursor on an empty spot, releases the buttons
// and keys, and returns to the main menu with nothing recorded for the quit dialog.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The clock moves by ms, then one frame runs (every waiting message is handled first).
  void Frame(uint32_t ms = 16);
  // The cursor moves to (x, y) in the next frame, which runs ms after the last one.
  void Hover(int32_t x, int32_t y, uint32_t ms = 16);
  // The left button goes down over (x, y) for one frame, ms after the last one, and is
  // released before the next.
  void Click(int32_t x, int32_t y, uint32_t ms = 16);
  void PressKey(uint32_t virtualKey);
  void ReleaseKey(uint32_t virtualKey);
  void SetButton(int index, bool pressed);
  uint32_t Now() const;

  // Reads a pixel of the last frame drawn.
  Rgb PixelAt(int32_t x, int32_t y);

 private:
  void MoveTo(int32_t x, int32_t y);
};

// True when the two colours differ by at most tolerance in every channel.
::testing::AssertionResult NearColour(const Rgb& actual, const Rgb& expected, int tolerance = 2);
