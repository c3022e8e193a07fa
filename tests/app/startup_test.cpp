// Start-up without the pack's archives: the font cannot load, so start-up ends after the
// first loading screen, says why on stderr, and the loop ends before any frame runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/input.h"
#include "app/shell.h"
#include "platform/gl_window.h"
#include "platform/scripted_input.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"

namespace {

// Our own line must be there, whole; the graphics libraries may add warnings of their own.
::testing::AssertionResult SaysLine(const std::string& output, const std::string& line) {
  if (output.find(line + "\n") != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected the line\n  " << line << "\nin\n" << output;
}

std::string FontLine(const std::string& folder, bool present) {
  return "zytpack: cannot start: \"font.tga\" could not be read from \"iface.dat\" in " + folder +
         (present ? "" : " (there is no such file)");
}

// Runs the test in an empty folder with the display mode left alone.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    setenv("ZYT_WINDOWED", "1", 1);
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
  int status = RunCommand("'" + std::string(ZYT_VIEWER_PATH) + "' 2>&1", &said);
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
