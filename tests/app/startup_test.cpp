// Start-up without the pack's archives: the font cannot load, so start-up ends after the
// first loading screen, says why on stderr, and the loop ends before any frame runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "archive/extraction_log.h"
#include "gfx/cursor_shadow.h"
#include "gfx/font.h"
#include "platform/gl_window.h"
#include "platform/keymap.h"
#include "platform/scripted_input.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "state/progress.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

// Our own line must be there, whole; the graphics libraries may add warnings of their own.
::testing::AssertionResult SaysLine(const std::string& output, const std::string& line) {
  if (output.find(line + "\n") != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected the line\n  " << line << "\nin\n" << output;
}

std::string FontLine(const std::string& folder, bool present) {
  return "zytpack: cannot start: \"font.tga\" could not be read from \"iface.dat\" in " + folder +
         (present ? " (see the extraction log " + ExtractionLogPath() + ")"
                  : " (there is no such file)");
}

// Runs the test in an empty folder with the display mode left alone.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    setenv("ZYT_WINDOWED", "1", 1);
    SetExtractionLogPath((folder + "/debug_unrar.txt").c_str());
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  std::string folder;
  std::filesystem::path previous;
};

TEST_F(StartupTest, MissingFontEndsBeforeAnyFrame) {
  REQUIRE_GL();
  ScriptedInput input;
  UseInputSource(&input);
  InputState = InputRecord{};

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Startup());
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(SaysLine(said, FontLine(folder, false)));

  // The mouse was set up before the font, and the quit request waits in the queue.
  EXPECT_EQ(InputState.CursorX, 400);
  EXPECT_EQ(InputState.CursorY, 300);
  EXPECT_TRUE(input.QuitPosted());
  EXPECT_EQ(RunFrames(3), 0);
  EXPECT_EQ(input.FramesPresented(), 0u);

  Shutdown();
  EXPECT_FALSE(HasGLContext());
  EXPECT_FALSE(DisplayModeSwitched());
  UseInputSource(nullptr);
}

// The archive is there but holds no font: the line does not claim the file is missing.
TEST_F(StartupTest, FontLineNamesTheArchiveThatIsThere) {
  REQUIRE_GL();
  ASSERT_TRUE(WriteFileBytes(folder + "/iface.dat", {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00}));
  ScriptedInput input;
  UseInputSource(&input);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Startup());
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(SaysLine(said, FontLine(folder, true)));
  Shutdown();
  UseInputSource(nullptr);
}

// The viewer itself, as a user starts it in the wrong folder: one line, exit status 1.
TEST_F(StartupTest, ViewerInAnEmptyFolderSaysWhyAndEnds) {
  REQUIRE_GL();
  std::string said;
  int status =
      RunCommand("TMPDIR='" + folder + "' '" + std::string(ZYT_VIEWER_PATH) + "' 2>&1", &said);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(SaysLine(said, FontLine(folder, false)));
}

TEST_F(StartupTest, ViewerWithoutDisplaySaysSo) {
  std::string said;
  int status = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                              std::string(ZYT_VIEWER_PATH) + "' 2>&1",
                          &said);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(SaysLine(said, "zytpack: cannot start: no display to open the window on"));
}

}  // namespace

namespace {

Bytes Solid(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
  Bytes rgba;
  for (uint32_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return rgba;
}

// With an interface archive that holds the loading image, the font, the cursor and its
// shadow, start-up runs to its end (the pages and the music are not there, which it shrugs
// off) and the first frame draws the cursor and its shadow where the cursor point is.
TEST_F(StartupTest, WithTheInterfaceImagesRunsToTheFirstFrame) {
  REQUIRE_GL();
  ASSERT_TRUE(CreateArchive(folder + "/iface.dat",
                            {
                                {"loading.tga", TgaFromRgba(64, 64, Solid(64, 64, 255, 0, 0))},
                                {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))},
                                {"cursor.tga", TgaFromRgba(8, 12, Solid(8, 12, 0, 255, 0))},
                                {"shadow.tga", TgaFromRgba(8, 8, Solid(8, 8, 0, 0, 0))},
                            }));
  ScriptedInput input;
  UseInputSource(&input);
  InputState = InputRecord{};
  InputState.Keys[VkEscape] = 1;  // held while the assets load
  ScreenId = ScreenId::Quit;

  ASSERT_TRUE(Startup());
  EXPECT_FALSE(input.QuitPosted());
  EXPECT_EQ(TextFont.cellSize, 8u);
  EXPECT_EQ(TextFont.advanceAdjust, -8);
  EXPECT_EQ(TextFont.lineAdjust, -4);
  EXPECT_EQ(CursorTexture.height, 12u);
  EXPECT_EQ(InputState.Keys[VkEscape], 0);
  EXPECT_EQ(InputState.LastActionTime, 2u);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);

  // The loading image lies at the screen's corner, not centred, with the bar over the screen.
  ShowProgress(1.0f);
  EXPECT_EQ(ReadPixel(10, 10)[0], 255);
  EXPECT_EQ(ReadPixel(100, 100)[0], 24);
  EXPECT_EQ(ReadPixel(600, 113)[2], 158);

  // The cursor hangs below its point (400, 300): green over x 400..407, y 288..299. The
  // shadow lies 6 to the left and 13 above the cursor image: black over 394..401, 301..308.
  EXPECT_EQ(RunFrames(1), 1);
  auto cursor = ReadPixel(403, 295);
  EXPECT_EQ(cursor[0], 0);
  EXPECT_EQ(cursor[1], 255);
  EXPECT_EQ(cursor[2], 0);
  auto shadow = ReadPixel(395, 305);
  EXPECT_EQ(shadow[0], 0);
  EXPECT_EQ(shadow[1], 0);
  EXPECT_EQ(shadow[2], 0);
  EXPECT_EQ(ReadPixel(403, 285)[1], 35);  // below the cursor: cleared

  input.PostClose();
  MessageLoop();
  EXPECT_EQ(input.FramesPresented(), 1u);
  // Later tests in this process draw with a new context: the shell's textures go empty again.
  for (Texture* texture : {&LoadingTexture, &CursorTexture, &ShadowTexture}) {
    ReleaseTexture(*texture);
  }
  Shutdown();
  UseInputSource(nullptr);
}

// The viewer itself with the interface images: it starts, runs its loop, and a termination
// request (as from Ctrl+C or the session ending) ends it through shut-down with status 0.
TEST_F(StartupTest, ViewerRunsUntilAskedToEnd) {
  REQUIRE_GL();
  if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_TRUE(CreateArchive(folder + "/iface.dat",
                            {
                                {"loading.tga", TgaFromRgba(64, 64, Solid(64, 64, 255, 0, 0))},
                                {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))},
                            }));
  // xdotool waits until the viewer's own window exists; by then its signal handling is set.
  std::string said;
  int status = RunCommand("TMPDIR='" + folder + "' '" + std::string(ZYT_VIEWER_PATH) +
                              "' 2>&1 & viewer=$!; "
                              "timeout 60 xdotool search --sync --pid $viewer >/dev/null; "
                              "kill -TERM $viewer; wait $viewer",
                          &said);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said.find("cannot start"), std::string::npos) << said;
}

}  // namespace

namespace {

// Runs start-up step by step, as a browser's frame callback does. Returns the final state
// and how many steps it took.
std::pair<StartupState, int> StepStartup() {
  StartupState state = StartupState::Loading;
  int steps = 0;
  while (state == StartupState::Loading) {
    state = RunStartupStep();
    ++steps;
  }
  return {state, steps};
}

}  // namespace

// Start-up one step at a time ends ready with the main menu current and then runs nothing
// more until shut-down; a failed step (here the font's) ends it for good.
TEST_F(StartupTest, StepByStepEndsReadyOrFailedForGood) {
  REQUIRE_GL();
  ASSERT_TRUE(CreateArchive(folder + "/iface.dat",
                            {
                                {"loading.tga", TgaFromRgba(64, 64, Solid(64, 64, 255, 0, 0))},
                                {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))},
                            }));
  ScriptedInput input;
  UseInputSource(&input);
  InputState = InputRecord{};
  ScreenId = ScreenId::Quit;

  auto [state, steps] = StepStartup();
  EXPECT_EQ(state, StartupState::Ready);
  // The window, the loading image, the display, the font, the sound, the pack archive, seven
  // modules, the interface archive, seven pages, the cursor, the main menu.
  EXPECT_EQ(steps, 23);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(RunStartupStep(), StartupState::Ready);
  EXPECT_EQ(input.FramesPresented(), 0u);
  Shutdown();

  std::filesystem::remove(folder + "/iface.dat");
  ::testing::internal::CaptureStderr();
  auto [failed, failedAt] = StepStartup();
  EXPECT_TRUE(SaysLine(::testing::internal::GetCapturedStderr(), FontLine(folder, false)));
  EXPECT_EQ(failed, StartupState::Failed);
  EXPECT_EQ(failedAt, 4);  // the window, the loading image, the display, the font
  EXPECT_EQ(RunStartupStep(), StartupState::Failed);
  EXPECT_TRUE(input.QuitPosted());
  Shutdown();
  UseInputSource(nullptr);
}
