// The viewer on the demo pack (the `pack` target's iface.dat and varoroz1.rar): one walk
// through every screen with the real loop and scripted input. Each screen is also written as
// a PNG screenshot into demo-screens/ beside the test, for a person to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "archive/extraction_log.h"
#include "audio/playlist.h"
#include "gfx/png_file.h"
#include "platform/keymap.h"
#include "platform/scripted_input.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/support/paths.h"
#include "ui/picture_thumb.h"
#include "ui/scroll_image.h"
#include "ui/text_view.h"

namespace {

namespace fs = std::filesystem;

class DemoPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ZYT_SCREENS_PACK names another pack folder to walk through (for screenshots of it).
    const char* other = std::getenv("ZYT_SCREENS_PACK");
    fs::path pack = other != nullptr ? fs::path(other) : fs::path(ZYT_SOURCE_DIR) / "pack";
    if (!fs::exists(pack / "iface.dat") || !fs::exists(pack / "varoroz1.rar")) {
      GTEST_SKIP() << "no demo pack in " << pack << " (the `pack` target makes it)";
    }
    shots = fs::current_path() / "demo-screens";
    fs::create_directories(shots);
    folder = MakeTempDir("screens-demo-" + std::to_string(getpid()));
    fs::copy_file(pack / "iface.dat", fs::path(folder) / "iface.dat");
    fs::copy_file(pack / "varoroz1.rar", fs::path(folder) / "varoroz1.rar");
    previous = fs::current_path();
    fs::current_path(folder);
    setenv("ZYT_WINDOWED", "1", 1);
    SetExtractionLogPath((folder + "/debug_unrar.txt").c_str());
    UseInputSource(&input);
    InputState = InputRecord{};
    started = Startup();
  }
  void TearDown() override {
    if (folder.empty()) return;
    Shutdown();
    UseInputSource(nullptr);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  void Frames(int count) { RunFrames(count); }
  void MoveTo(int32_t x, int32_t y) {
    input.MoveMouse(x - InputState.CursorX, InputState.CursorY - y);
    Frames(1);
  }
  // Clicks well past every gate.
  void Click(int32_t x, int32_t y) {
    input.SetTime(input.Time() + 1000);
    MoveTo(x, y);
    input.SetButton(0, true);
    Frames(1);
    input.SetButton(0, false);
    Frames(1);
  }
  void Key(uint32_t key, int frames) {
    input.PostKeyDown(key);
    Frames(frames);
    input.PostKeyUp(key);
    Frames(1);
  }
  void Shot(const std::string& name) {
    std::vector<uint8_t> rgba(800 * 600 * 4);
    glFinish();
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_TRUE(WritePngFile((shots / (name + ".png")).string(), 800, 600, rgba.data())) << name;
  }

  ScriptedInput input{100000, 16};
  std::string folder;
  fs::path previous;
  fs::path shots;
  bool started = false;
};

TEST_F(DemoPackTest, EveryScreen) {
  ASSERT_TRUE(started);
  // Every image of the pages and the pack loaded.
  for (Texture* background : {&MainBackground, &InfoBackground, &AboutBackground, &HelpBackground,
                              &PicturesBackground, &MusicBackground, &QuitBackground}) {
    EXPECT_TRUE(background->hasImage);
  }
  for (const Texture& comment : InterfaceComments) EXPECT_TRUE(comment.hasImage);
  for (const Texture& comment : PictureComments) EXPECT_TRUE(comment.hasImage);
  for (const Texture& comment : ModuleComments) EXPECT_TRUE(comment.hasImage);
  for (int32_t i = 0; i < PictureCount; ++i) {
    auto* thumb = static_cast<PictureThumb*>(PicturesPage.FindControl(10 + i));
    EXPECT_TRUE(thumb->thumbnail.hasImage && thumb->picture.hasImage) << "picture " << i;
  }

  MoveTo(300, 280);  // the pictures button, lit, with its comment
  Frames(1);
  Shot("1-main-menu");

  Click(300, 325);
  ASSERT_EQ(ScreenId, ScreenId::About);
  MoveTo(510, 390);  // resting on the lower arrow scrolls the text
  Frames(40);
  EXPECT_GT(static_cast<ScrollImage*>(AboutPage.FindControl(8))->scroll, 0);
  Shot("2-about");

  Click(600, 327);  // back
  Click(300, 280);
  ASSERT_EQ(ScreenId, ScreenId::Pictures);
  MoveTo(235, 360);  // the first thumbnail of the second row, with its comment
  Frames(1);
  Shot("3-gallery");

  Click(235, 360);
  ASSERT_TRUE(PictureOpen);
  Frames(1);
  Shot("4-picture");
  Key(VkAdd, 20);  // two zoom steps at 16 ms a frame
  Key(VkRight, 30);
  EXPECT_GT(PictureZoom, 1.2f);
  Shot("5-picture-zoomed");
  Key(VkEscape, 1);
  EXPECT_FALSE(PictureOpen);
  EXPECT_EQ(ScreenId, ScreenId::Pictures);

  Click(600, 327);
  Click(300, 235);
  ASSERT_EQ(ScreenId, ScreenId::Music);
  MoveTo(200, 406);  // the third line, with its module's comment
  Frames(30);
  Shot("6-music");
  // The playing line shows the first module's name and position; the others their names.
  std::string playing = static_cast<TextView*>(MusicPage.FindControl(11))->text.value_or("");
  EXPECT_EQ(playing.rfind(">1.", 0), 0u) << playing;
  EXPECT_NE(playing.find(':'), std::string::npos) << playing;
  for (int32_t id = 12; id <= 17; ++id) {
    std::string line = static_cast<TextView*>(MusicPage.FindControl(id))->text.value_or("");
    EXPECT_EQ(line.rfind("\x01" + std::to_string(id - 10) + ".", 0), 0u) << line;
    EXPECT_GT(line.size(), 3u) << "a module without its name";
  }

  Click(600, 232);  // exit
  ASSERT_EQ(ScreenId, ScreenId::Quit);
  MoveTo(395, 270);  // "no", lit
  Frames(1);
  Shot("7-quit");
  Click(395, 270);
  EXPECT_EQ(ScreenId, ScreenId::Music);
  Click(600, 232);
  input.SetTime(input.Time() + 1000);
  MoveTo(395, 305);
  input.SetButton(0, true);
  EXPECT_EQ(RunFrames(1), 1);
  EXPECT_EQ(RunFrames(1), 0);  // "yes": the loop ends after its frame
}

}  // namespace
