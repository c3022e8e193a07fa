/*
 * Builds a small viewer installation out of plain-coloured images and one music module, starts the
 * real application on it once, and gives each test a known starting state. StartWorld writes both
 * archives, enters their folder, opens the sound layer and installs the scripted input before it
 * calls Startup; StopWorld undoes this. All tests share that one running viewer, so
 * ScreenTest::SetUp has to clear what the previous test left in buttons, keys, cursor and screen.
 * The helpers then change the scripted clock or devices and run single frames, after which tests
 * read the state or the pixels.
 */
#include "tests/screens/screen_world.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/shell.h"
#include "archive/extraction_log.h"
#include "contract/manifest.h"
#include "platform/sound.h"
#include "screens/screens.h"
#include "state/input.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/hang_report.h"
#include "tests/support/modules.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

// Null until StartWorld has written its archives, and null again after StopWorld.
ScriptedInput* Source = nullptr;
bool Started = false;
std::filesystem::path WorldFolder;
std::filesystem::path PreviousFolder;

Bytes Solid(uint32_t width, uint32_t height, const Rgb& colour) {
  Bytes rgba;
  rgba.reserve(size_t{width} * height * 4);
  for (uint32_t i = 0; i < width * height; ++i) {
    rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 255});
  }
  return rgba;
}

ArchiveEntry Image(const std::string& name, uint32_t width, uint32_t height, const Rgb& colour) {
  return {name, TgaFromRgba(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                            Solid(width, height, colour))};
}

// Row r from the top is (100, r, 50); the decoder's first row is the bottom one.
ArchiveEntry TextImage(const std::string& name) {
  const uint32_t width = 327, height = TextImageHeight;
  Bytes rgba;
  for (uint32_t fromBottom = 0; fromBottom < height; ++fromBottom) {
    // File rows run from the bottom, so the first row written gets green height - 1 and the last
    // gets 0. The cast keeps eight bits: a row 256 from the top would have green 0 again.
    uint8_t green = static_cast<uint8_t>(height - 1 - fromBottom);
    for (uint32_t x = 0; x < width; ++x) rgba.insert(rgba.end(), {100, green, 50, 255});
  }
  return {name, TgaFromRgba(width, height, rgba)};
}

// The lit and the unlit image differ only in colour, so one pixel shows which of them is drawn.
void AddButton(std::vector<ArchiveEntry>& entries, const std::string& stem, uint32_t width,
               uint32_t height) {
  entries.push_back(Image(stem + "_h.tga", width, height, HighlightColour));
  entries.push_back(Image(stem + "_n.tga", width, height, ButtonColour));
}

// Every page background has a colour constant of its own, which lets a test recognise the page
// from a single pixel.
std::vector<ArchiveEntry> InterfaceEntries() {
  std::vector<ArchiveEntry> entries;
  // 256-pixel font image: 16-pixel cells. No cursor: nothing covers the pixels tests read.
  entries.push_back(Image("font.tga", 256, 256, {255, 255, 255}));
  entries.push_back(Image("main.tga", 300, 300, MainColour));
  entries.push_back(Image("info.tga", 300, 300, InfoColour));
  entries.push_back(Image("about.tga", 300, 300, AboutColour));
  entries.push_back(Image("help.tga", 300, 300, HelpColour));
  entries.push_back(Image("pictures.tga", 300, 300, PicturesColour));
  entries.push_back(Image("music.tga", 300, 300, MusicColour));
  entries.push_back(Image("quit.tga", 200, 100, QuitColour));
  for (const char* stem : {"about", "pic", "mus"}) AddButton(entries, stem, 205, 20);
  for (const char* stem : {"info", "help", "exit", "back"}) AddButton(entries, stem, 110, 25);
  for (const char* stem : {"yes", "no"}) AddButton(entries, stem, 110, 23);
  for (const char* name : {"scroll_up_off.tga", "scroll_dn_off.tga"}) {
    entries.push_back(Image(name, 20, 20, {60, 60, 60}));
  }
  for (const char* name : {"scroll_up_on.tga", "scroll_dn_on.tga"}) {
    entries.push_back(Image(name, 20, 20, {255, 128, 0}));
  }
  entries.push_back(Image("scroll_mid.tga", 20, 30, {100, 100, 100}));
  AddButton(entries, "ff", 25, 16);
  AddButton(entries, "rw", 25, 16);
  AddButton(entries, "pause", 12, 16);
  AddButton(entries, "play", 19, 16);
  entries.push_back(Image("mus_border.tga", 115, 26, {80, 80, 80}));
  for (const char* name : {"txtinfo.tga", "txtabout.tga", "txthelp.tga"}) {
    entries.push_back(TextImage(name));
  }
  // Runs on through all three tables instead of restarting, so comment images differ across tables
  // too: the first has green 50, the second 51, and the first picture comment 50 +
  // InterfaceCommentCount. This holds while there are at most 256 images in all, as the cast
  // wraps.
  int shade = 0;
  for (const char* const* table :
       {InterfaceCommentNames, PictureCommentNames, ModuleCommentNames}) {
    // The tables are plain pointers inside the loop and carry no length, so the count is chosen by
    // comparing addresses. A table added to the list needs its own case here, or it is read with
    // ModuleCount.
    int count = table == InterfaceCommentNames ? InterfaceCommentCount
                : table == PictureCommentNames ? PictureCount
                                               : ModuleCount;
    for (int i = 0; i < count; ++i, ++shade) {
      entries.push_back(Image(table[i], 40, 10, {150, static_cast<uint8_t>(50 + shade), 150}));
    }
  }
  for (int i = 0; i < PictureCount; ++i) {
    entries.push_back(Image(ThumbnailNames[i], ThumbWidth, ThumbHeight,
                            {60, static_cast<uint8_t>(100 + 5 * i), 60}));
  }
  return entries;
}

// One real module under seven titles: the title is the 26 bytes after "IMPM".
Bytes TitledModule(const Bytes& module, const char* title) {
  Bytes copy = module;
  // The whole field is cleared first, or the end of a longer old title would remain behind a short
  // new one: "abc" leaves 23 zero bytes. A title must not exceed 26 bytes, since the copy would
  // run into the data that follows.
  std::memset(copy.data() + 4, 0, 26);
  std::memcpy(copy.data() + 4, title, std::strlen(title));
  return copy;
}

std::vector<ArchiveEntry> PackEntries() {
  std::vector<ArchiveEntry> entries;
  for (int i = 0; i < PictureCount; ++i) {
    Rgb colour = PictureColourBase;
    // Blue identifies the picture: 10 for the first, 20 for the second, 40 for the fourth. Values
    // stay distinct and unwrapped up to index 24, which gives 250.
    colour[2] = static_cast<uint8_t>(10 + 10 * i);
    // The first two pictures have shapes of their own, 156 x 120 and a very wide 1000 x 20; the
    // rest are 32 x 24.
    uint32_t width = i == 0 ? 156 : i == 1 ? 1000 : 32;
    uint32_t height = i == 0 ? 120 : i == 1 ? 20 : 24;
    entries.push_back(Image(PictureNames[i], width, height, colour));
  }
  Bytes module = ReadFileBytes(PingusMusic + "gd-matth.it");
  // An empty list tells StartWorld that the module could not be used. The check also guarantees
  // that the title bytes, 4 to 29, exist before TitledModule overwrites them.
  if (module.size() < 64) return {};
  for (int i = 0; i < ModuleCount; ++i) {
    entries.push_back({ModulePaths[i], TitledModule(module, ModuleTitles[i])});
  }
  return entries;
}

// A failed start is only printed here, not reported as a test failure; each ScreenTest then skips
// itself because WorldStarted() is false.
class WorldEnvironment : public ::testing::Environment {
 public:
  // Starting takes a few seconds, and under the sanitizers less than a minute.
  void SetUp() override {
    HangReport report("starting the viewer for the screen tests", 300);
    std::string why;
    std::string folder = MakeTempDir("screens-world-" + std::to_string(getpid()));
    if (!StartWorld(folder, &why)) std::fprintf(stderr, "screen tests skipped: %s\n", why.c_str());
  }
  void TearDown() override {
    HangReport report("shutting the screen tests' viewer down", 300);
    StopWorld();
  }
};

// Registered during static initialisation, so that it is known before the tests run. GoogleTest
// owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const Environment =
    ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

bool StartWorld(const std::string& folder, std::string* why) {
  std::vector<ArchiveEntry> pack = PackEntries();
  if (pack.empty()) {
    *why = "the module " + PingusMusic + "gd-matth.it is missing";
    return false;
  }
  if (!CreateArchive(folder + "/iface.dat", InterfaceEntries()) ||
      !CreateArchive(folder + "/varoroz1.rar", pack)) {
    *why = "zyt create failed";
    return false;
  }
  WorldFolder = folder;
  // Remembered so that StopWorld can leave the world's folder before deleting it.
  PreviousFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  setenv("ZYT_WINDOWED", "1", 1);
  SetExtractionLogPath((folder + "/debug_unrar.txt").c_str());

  // Modules advance only when a test renders them: the sound layer opened on its render
  // device before start-up keeps it (start-up's own opening then finds it open).
  SoundInit(SoundRenderDevice, 44100, 0, nullptr);
  // The clock stands still between frames unless a test moves it.
  static ScriptedInput source(100000, 0);
  // The source is static, so it outlives this call, and a second start in the same process would
  // continue with the clock and buttons as they were.
  Source = &source;
  UseInputSource(Source);
  InputState = InputRecord{};
  Started = Startup();
  if (!Started) *why = "start-up failed (no display?)";
  return Started;
}

void StopWorld() {
  // Tests Source rather than Started, so Shutdown also runs after a Startup that failed.
  if (Source == nullptr) return;
  Shutdown();
  UseInputSource(nullptr);
  std::filesystem::current_path(PreviousFolder);
  // With an error code, a folder that cannot be removed does not throw during shutdown.
  std::error_code ignored;
  std::filesystem::remove_all(WorldFolder, ignored);
  Source = nullptr;
  Started = false;
}

bool WorldStarted() {
  return Started;
}

ScriptedInput& World() {
  return *Source;
}

void ScreenTest::SetUp() {
  if (!WorldStarted()) GTEST_SKIP() << "the viewer could not start here";
  // This has to come first: the loop would otherwise spend the Hover below on the quit request,
  // and the cursor would not be moved.
  if (World().QuitPosted()) RunFrames(1);  // a quit request left over is taken, no frame runs
  for (int i = 0; i < 4; ++i) World().SetButton(i, false);
  std::memset(InputState.Keys, 0, sizeof InputState.Keys);
  // One frame on no screen puts the cursor on an empty spot without any screen reacting.
  ScreenId = -1;
  // The 10000 ms step also takes the clock far beyond the 200 ms for which an earlier click holds
  // back the next one.
  Hover(10, 10, 10000);
  ScreenId = ScreenId::MainMenu;
  QuitBackdrop = nullptr;
  QuitReturnScreen = -1;
}

void ScreenTest::TearDown() {
  if (!WorldStarted()) return;
  for (int i = 0; i < 4; ++i) World().SetButton(i, false);
  std::memset(InputState.Keys, 0, sizeof InputState.Keys);
}

void ScreenTest::Frame(uint32_t ms) {
  // Time moves before the frame runs, so the frame already sees the new clock; Frame(0) draws
  // again at the same time.
  World().SetTime(World().Time() + ms);
  RunFrames(1);
}

// Converts a target into a relative motion from the cursor's present place: from (10, 10) to (340,
// 280) the device moves by (330, -270). The cursor itself follows when a frame runs.
void ScreenTest::MoveTo(int32_t x, int32_t y) {
  // The device counts downwards, the cursor upwards.
  World().MoveMouse(x - InputState.CursorX, InputState.CursorY - y);
}

void ScreenTest::Hover(int32_t x, int32_t y, uint32_t ms) {
  MoveTo(x, y);
  Frame(ms);
}

void ScreenTest::Click(int32_t x, int32_t y, uint32_t ms) {
  MoveTo(x, y);
  World().SetButton(0, true);
  Frame(ms);
  // Released without another frame, so a test's checks see the state that the pressed frame left.
  World().SetButton(0, false);
}

void ScreenTest::PressKey(uint32_t virtualKey) {
  World().PostKeyDown(virtualKey);
}

void ScreenTest::ReleaseKey(uint32_t virtualKey) {
  World().PostKeyUp(virtualKey);
}

void ScreenTest::SetButton(int index, bool pressed) {
  World().SetButton(index, pressed);
}

uint32_t ScreenTest::Now() const {
  return World().Time();
}

Rgb ScreenTest::PixelAt(int32_t x, int32_t y) {
  auto pixel = ReadPixel(x, y);
  return {pixel[0], pixel[1], pixel[2]};
}

::testing::AssertionResult NearColour(const Rgb& actual, const Rgb& expected, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    // The tolerance applies to each channel separately and is inclusive. Channels are promoted to
    // int before subtracting, so 10 - 12 gives -2 and does not wrap.
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      // The unary plus prints the channels as numbers, not as characters.
      return ::testing::AssertionFailure() << "colour (" << +actual[0] << ", " << +actual[1] << ", "
                                           << +actual[2] << "), expected (" << +expected[0] << ", "
                                           << +expected[1] << ", " << +expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}
