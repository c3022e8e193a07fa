// The playlist over the real sound layer and the demo pack's real modules. The render
// device lets each test decide how much music passes between frames.
#include "audio/playlist.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "archive/extract.h"
#include "platform/sound.h"
#include "tests/support/mod_maker.h"
#include "tests/support/modules.h"

namespace {

constexpr uint32_t Rate = 44100;
constexpr uint32_t FrameStep = Rate / 60;  // one frame of a 60 Hz display

uint32_t Order(uint32_t position) {
  return position & 0xFFFF;
}
uint32_t Row(uint32_t position) {
  return position >> 16;
}

void Pass(uint32_t frames) {
  std::vector<int16_t> samples(size_t{frames} * 2);
  SoundRender(samples.data(), frames);
}

// Loads a file into a slot the way LoadModule does once ExtractFile has delivered it.
void LoadSlotFromFile(ModuleSlot& slot, const std::string& path) {
  std::vector<unsigned char> file = ReadFileBytes(path);
  ASSERT_FALSE(file.empty()) << path << ": install pingus-data and tecnoballz-data";
  auto* block = static_cast<uint8_t*>(std::malloc(file.size()));
  std::memcpy(block, file.data(), file.size());
  slot.LoadModuleBlock(block, static_cast<uint32_t>(file.size()));
  EXPECT_EQ(slot.data, nullptr);
  ASSERT_NE(slot.handle, 0u);
}

// Start-up's module step over a real pack archive, made by `zyt create` with the RAR 2.0
// "best" method and one module left out: every other slot gets its module with its length
// and title, and the slot whose entry is missing stays empty.
TEST(LoadModule, LoadsEachEntryOfThePackArchiveAndLeavesAMissingOneEmpty) {
  const int missing = 3;
  const char* titles[PlaylistLength] = {
      "The Sorcerer's Apprentice", "Goin' march",  "fridge in space", "Rough journey", "mon lapin",
      "Goose in Israel",           "pingus cancan"};
  const uint32_t lengths[PlaylistLength] = {9, 29, 31, 48, 31, 9, 5};
  std::string dir = MakeTempDir("pack-archive");
  std::string create = ToolPath() + " create " + dir + "/" + PackArchiveName + " --method best";
  for (int i = 0; i < PlaylistLength; ++i) {
    if (i != missing) create += " '" + std::string(ModulePaths[i]) + "=" + DemoPackModules[i] + "'";
  }
  ASSERT_EQ(RunCommand(create), 0) << create;

  ASSERT_NE(SoundInit(SoundRenderDevice, Rate, 0, nullptr), 0);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);  // the archives lie in the working directory
  for (int i = 0; i < PlaylistLength; ++i) Playlist[i].LoadModule(PackArchiveName, ModulePaths[i]);
  std::filesystem::current_path(previous);

  for (int i = 0; i < PlaylistLength; ++i) {
    SCOPED_TRACE(ModulePaths[i]);
    EXPECT_EQ(Playlist[i].data, nullptr);
    if (i == missing) {
      EXPECT_EQ(Playlist[i].handle, 0u);
      EXPECT_EQ(Playlist[i].length, 0u);
      continue;
    }
    EXPECT_NE(Playlist[i].handle, 0u);
    EXPECT_EQ(Playlist[i].length, lengths[i]);
    EXPECT_STREQ(Playlist[i].ModuleName(), titles[i]);
  }
  SoundFree();
  for (ModuleSlot& slot : Playlist) slot.Release();
}

// All seven slots hold the demo pack's modules and module 0 plays, as after start-up.
class PlaylistTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(SoundInit(SoundRenderDevice, Rate, 0, nullptr), 0);
    SoundStart();
    for (int i = 0; i < PlaylistLength; ++i) {
      ASSERT_NO_FATAL_FAILURE(LoadSlotFromFile(Playlist[i], DemoPackModules[i]));
    }
    CurrentModule = 0;
    Playlist[0].Play();
  }
  void TearDown() override {
    SoundFree();
    for (ModuleSlot& slot : Playlist) slot.Release();
    CurrentModule = 0;
  }
};

// Played frame by frame from the order before the last, the playlist moves on in the first
// frame that finds the last order, at its first rows, and not a frame earlier.
TEST_F(PlaylistTest, MovesOnExactlyWhenTheLastOrderIsReached) {
  ModuleSlot& slot = Playlist[0];
  slot.SetPosition(slot.length - 2);
  uint32_t seen = 0;
  for (int frame = 0; frame < 60 * 60 && CurrentModule == 0; ++frame) {
    Pass(FrameStep);
    seen = slot.GetPosition();
    AdvancePlaylist();
    if (CurrentModule == 0) {
      EXPECT_EQ(Order(seen), slot.length - 2);
    }
  }
  ASSERT_EQ(CurrentModule, 1);
  EXPECT_EQ(Order(seen), slot.length - 1);
  EXPECT_LE(Row(seen), 1u);
  EXPECT_EQ(slot.GetPosition(), 0u) << "the module left is rewound";
  Pass(Rate / 2);
  EXPECT_EQ(slot.GetPosition(), 0u) << "and stopped";
  EXPECT_NE(Playlist[1].GetPosition(), 0u) << "the next one plays";
}

// A module whose last order plays for one tick of 10 ms, less than a frame, and then ends:
// the playlist still sees its last order and moves on, at the end of the song.
TEST_F(PlaylistTest, MovesOnAfterALastOrderShorterThanAFrame) {
  Playlist[0].Release();
  std::vector<unsigned char> mod = MakeModWithOneTickLastOrder("one tick");
  auto* block = static_cast<uint8_t*>(std::malloc(mod.size()));
  std::memcpy(block, mod.data(), mod.size());
  Playlist[0].LoadModuleBlock(block, static_cast<uint32_t>(mod.size()));
  ASSERT_EQ(Playlist[0].length, 2u);
  Playlist[0].Play();

  int frame = 0;
  for (; frame < 60 * 5 && CurrentModule == 0; ++frame) {
    Pass(FrameStep);
    AdvancePlaylist();
  }
  EXPECT_EQ(CurrentModule, 1);
  // The song lasts 0.97 s: 16 rows of 6 ticks, then one tick.
  EXPECT_GE(frame, 57);
  EXPECT_LE(frame, 60);
}

// Through the whole list: from 6 it wraps to 0, which starts again from its beginning
// because it was rewound when it was left.
TEST_F(PlaylistTest, GoesRoundAllSlotsAndWrapsFromSixToZero) {
  Pass(Rate);  // module 0 is somewhere in its first order when it is left
  for (int step = 1; step <= PlaylistLength; ++step) {
    ModuleSlot& current = Playlist[CurrentModule];
    current.SetPosition(current.length - 1);
    AdvancePlaylist();
    EXPECT_EQ(CurrentModule, step % PlaylistLength);
    Pass(FrameStep);
    AdvancePlaylist();  // a module that has just started stays current
    EXPECT_EQ(CurrentModule, step % PlaylistLength);
  }
  uint32_t position = Playlist[0].GetPosition();
  EXPECT_EQ(Order(position), 0u);
  EXPECT_LE(Row(position), 1u);
}

// Paused (stopped) on the music page, a module holds its position and the playlist waits;
// paused on its last order it still moves on.
TEST_F(PlaylistTest, WaitsWhilePausedUnlessPausedOnTheLastOrder) {
  ModuleSlot& slot = Playlist[0];
  slot.SetPosition(slot.length - 2);
  Pass(Rate / 2);
  slot.Stop();
  uint32_t paused = slot.GetPosition();
  for (int frame = 0; frame < 600; ++frame) {
    Pass(FrameStep);
    AdvancePlaylist();
  }
  EXPECT_EQ(CurrentModule, 0);
  EXPECT_EQ(slot.GetPosition(), paused);
  slot.Play();  // resume: it goes on from where it was
  Pass(FrameStep);
  EXPECT_GE(Row(slot.GetPosition()), Row(paused));

  slot.Stop();
  slot.SetPosition(slot.length - 1);
  AdvancePlaylist();
  EXPECT_EQ(CurrentModule, 1);
}

// A slot with nothing in it (its extraction or its load failed) has length 0, which never
// matches: once current, the playlist stays there, and every call on it is harmless.
TEST_F(PlaylistTest, StallsOnASlotThatHoldsNothing) {
  Playlist[3].Release();
  // The pack archive, which the test's directory does not have.
  Playlist[3].LoadModule(PackArchiveName, ModulePaths[3]);
  EXPECT_EQ(Playlist[3].handle, 0u);
  EXPECT_EQ(Playlist[3].length, 0u);

  Playlist[4].Release();
  uint8_t* junk = static_cast<uint8_t*>(std::malloc(1000));
  std::memset(junk, 0x5A, 1000);
  Playlist[4].LoadModuleBlock(junk, 1000);
  EXPECT_EQ(Playlist[4].handle, 0u);
  EXPECT_EQ(Playlist[4].length, 0u);

  for (int empty : {3, 4}) {
    SCOPED_TRACE(empty);
    Playlist[CurrentModule].Stop();
    CurrentModule = empty;
    Playlist[empty].Play();
    for (int frame = 0; frame < 120; ++frame) {
      Pass(FrameStep);
      AdvancePlaylist();
    }
    EXPECT_EQ(CurrentModule, empty);
    EXPECT_EQ(Playlist[empty].GetPosition(), 0u);
    EXPECT_EQ(Playlist[empty].ModuleName(), nullptr);
  }
}

// Start-up and shut-down as the shell runs them: a real-time output (SDL's, or the null
// output when there is no device), the module moving on its own, and slots released after
// the layer has already gone.
TEST(SoundStartStop, PlaysInRealTimeAndReleasesLateSafely) {
  StartSound();
  ModuleSlot slot;
  ASSERT_NO_FATAL_FAILURE(LoadSlotFromFile(slot, DemoPackModules[6]));
  slot.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_GT(Row(slot.GetPosition()), 2u);
  StopSound();
  EXPECT_EQ(slot.GetPosition(), 0u);
  slot.Release();
  EXPECT_EQ(slot.handle, 0u);
}

}  // namespace
