// The viewer's world on a 1920 x 1080 display with the picture scaled: the screen shows the
// 800 x 600 picture at 1.8 times its size (a double-size picture would not fit), centred
// between black bars; a click where a button shows on the screen reaches that button; and
// the 800 x 600 picture itself is the one drawn without scaling, to the byte.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "platform/gl_window.h"
#include "platform/picture_target.h"
#include "platform/sdl_input.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"

namespace {

// Chosen before the world starts (static objects are made before the test program runs).
[[maybe_unused]] const bool ScaleChosen = [] {
  ChooseDisplay(DisplayChoice::Scale);
  return true;
}();

constexpr int32_t DisplayWidth = 1920;
constexpr int32_t DisplayHeight = 1080;
// 800 x 600 at 1.8: 1440 x 1080, with bars of 240 pixels on the left and right.
constexpr double Scale = 1.8;
constexpr int32_t BarWidth = 240;

// The display pixel at the middle of picture pixel (x, y), y counted up from the bottom.
int32_t DisplayX(int32_t x) {
  return BarWidth + static_cast<int32_t>((x + 0.5) * Scale);
}
int32_t DisplayY(int32_t y) {
  return static_cast<int32_t>((600 - y - 0.5) * Scale);
}
// The display row that puts the cursor at y: the cursor's point is the top of the cursor
// image, which hangs from the picture row under the pointer, counted down from the top.
int32_t CursorDisplayY(int32_t y) {
  return static_cast<int32_t>((600 - y + 0.5) * Scale);
}

std::vector<uint8_t> ReadPicture() {
  std::vector<uint8_t> pixels(800 * 600 * 4);
  glFinish();
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

Rgb PictureAt(const std::vector<uint8_t>& picture, int32_t x, int32_t y) {
  const uint8_t* p = &picture[(static_cast<size_t>(y) * 800 + x) * 4];
  return {p[0], p[1], p[2]};
}

// What the X server shows, through ImageMagick's screenshot of the root window.
class Screenshot {
 public:
  explicit Screenshot(const std::string& folder) : path(folder + "/screen.rgb") {
    ok = RunCommand("import -window root -depth 8 'rgb:" + path + "' 2>&1") == 0;
    if (ok) bytes = ReadFileBytes(path);
    ok = ok && bytes.size() == static_cast<size_t>(DisplayWidth) * DisplayHeight * 3;
  }
  bool ok = false;
  // x from the left, y from the top.
  Rgb At(int32_t x, int32_t y) const {
    const unsigned char* p = &bytes[(static_cast<size_t>(y) * DisplayWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }

 private:
  std::string path;
  std::vector<unsigned char> bytes;
};

using ScaledTest = ScreenTest;

TEST_F(ScaledTest, ThePictureFillsTheDisplayHeightCentredBetweenBlackBars) {
  if (!HaveProgram("import")) GTEST_SKIP() << "ImageMagick is not installed";
  ASSERT_TRUE(PictureIsScaled());
  ASSERT_TRUE(WindowIsFullScreen());
  Frame(1000);
  std::vector<uint8_t> picture = ReadPicture();
  Screenshot screen(MakeTempDir("scaled-screenshot"));
  ASSERT_TRUE(screen.ok);

  for (int32_t y : {0, 300, 540, 1079}) {
    for (int32_t x : {0, 100, BarWidth - 1, DisplayWidth - BarWidth, DisplayWidth - 1}) {
      SCOPED_TRACE(::testing::Message() << "bar pixel " << x << ", " << y);
      EXPECT_TRUE(NearColour(screen.At(x, y), Rgb{0, 0, 0}, 0));
    }
  }
  // Every picture pixel whose neighbours all share its colour shows in that colour (the
  // smooth scale mixes only neighbours), at its place 1.8 times as far from the corner.
  int compared = 0;
  for (int32_t y = 1; y < 599; y += 7) {
    for (int32_t x = 1; x < 799; x += 7) {
      Rgb colour = PictureAt(picture, x, y);
      bool plain = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
          plain = plain && PictureAt(picture, x + dx, y + dy) == colour;
      }
      if (!plain) continue;
      ++compared;
      SCOPED_TRACE(::testing::Message() << "picture pixel " << x << ", " << y);
      ASSERT_TRUE(NearColour(screen.At(DisplayX(x), DisplayY(y)), colour, 1));
    }
  }
  EXPECT_GT(compared, 5000);
}

// The pointer at the display position where the gallery's button shows, a quick click, and
// the gallery opens: the cursor is the picture point under the pointer.
TEST_F(ScaledTest, AClickWhereAButtonShowsReachesThatButton) {
  if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  UseInputSource(&SdlInput());
  ASSERT_TRUE(InitMouse());
  InputState.LastActionTime = 2;
  std::string move = "xdotool mousemove " + std::to_string(DisplayX(340)) + " " +
                     std::to_string(CursorDisplayY(280));
  ASSERT_EQ(RunCommand(move), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline &&
         !(InputState.CursorX == 340 && InputState.CursorY == 280)) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(InputState.CursorX, 340);
  EXPECT_EQ(InputState.CursorY, 280);
  ASSERT_EQ(RunCommand("xdotool click 1"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RunFrames(1);
  EXPECT_EQ(ScreenId, ScreenId::Pictures);

  ReleaseMouse();
  UseInputSource(&World());
  World().AcquireMouse();
}

// The same frame drawn once into the offscreen picture and once straight into the window's
// lower-left 800 x 600 pixels, as on a display switched to that size: the same bytes.
TEST_F(ScaledTest, TheOffscreenPictureIsThePictureDrawnWithoutScaling) {
  Hover(340, 280, 1000);  // a lit button and its comment, the cursor over them
  Frame(0);
  std::vector<uint8_t> offscreen = ReadPicture();

  DeletePictureTarget();
  glViewport(0, 0, 800, 600);
  Frame(0);
  std::vector<uint8_t> direct = ReadPicture();
  ASSERT_TRUE(CreatePictureTarget(800, 600));

  ASSERT_EQ(offscreen.size(), direct.size());
  size_t differing = 0;
  for (size_t i = 0; i < offscreen.size(); ++i) differing += offscreen[i] != direct[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_TRUE(NearColour(PictureAt(offscreen, 400, 420), MainColour));
}

}  // namespace
