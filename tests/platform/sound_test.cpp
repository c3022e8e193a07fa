// The sound layer with real modules. Most tests open the render device, which mixes only
// when asked, so positions and samples are exact; the null output is checked against it.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/sound_prepared.h"
#include "tests/support/mod_maker.h"
#include "tests/support/modules.h"

namespace {

constexpr uint32_t Rate = 44100;

std::vector<int16_t> Render(uint32_t frames) {
  std::vector<int16_t> samples(size_t{frames} * 2);
  EXPECT_EQ(SoundRender(samples.data(), frames), frames);
  return samples;
}

// The largest difference between two renderings; the decoder's output may differ in the
// last bit when it is read in steps of other sizes.
int LargestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  int worst = a.size() == b.size() ? 0 : 65536;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  return worst;
}

double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

uint32_t Order(uint64_t position) {
  return position & 0xFFFF;
}
uint32_t Row(uint64_t position) {
  return (position >> 16) & 0xFFFF;
}

class RenderDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(SoundInit(SoundRenderDevice, Rate, 0, nullptr), 0);
    ASSERT_NE(SoundStart(), 0);
  }
  void TearDown() override { SoundFree(); }
};

// The facts every module file states in its header, read here independently of the layer:
// the title and the order list, which ends at the first end marker (255) for IT and S3M.
struct HeaderFacts {
  std::string title;
  uint32_t orders;
};

HeaderFacts ReadHeader(const std::vector<unsigned char>& file, const std::string& format) {
  auto text = [&](size_t at, size_t size) {
    std::string s(reinterpret_cast<const char*>(&file[at]), size);
    return s.substr(0, s.find('\0'));
  };
  auto u16 = [&](size_t at) { return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8; };
  if (format == "mod") return {text(0, 20), file[950]};
  size_t listAt = format == "it" ? 0xC0 : 0x60;
  size_t titleSize = format == "it" ? 26 : 28;
  size_t titleAt = format == "it" ? 4 : 0;
  uint32_t orders = 0;
  while (orders < u16(0x20) && file[listAt + orders] != 255) ++orders;
  return {text(titleAt, titleSize), orders};
}

TEST_F(RenderDeviceTest, LoadsEachFormatWithItsTitleAndLength) {
  const struct {
    std::string path;
    const char* format;
  } cases[] = {{SorcererIt, "it"}, {GiirmS3m, "s3m"}, {LapinMod, "mod"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<unsigned char> file = ReadFileBytes(c.path);
    ASSERT_FALSE(file.empty()) << "install pingus-data and tecnoballz-data";
    HeaderFacts facts = ReadHeader(file, c.format);
    uint32_t handle = LoadModuleBytes(file);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(SoundMusicGetLength(handle, 0), facts.orders);
    ASSERT_NE(SoundMusicGetName(handle), nullptr);
    EXPECT_EQ(std::string(SoundMusicGetName(handle)), facts.title);
    EXPECT_STREQ(SoundMusicGetFormat(handle), c.format);
    // The title is one stable text, not a fresh copy per call.
    EXPECT_EQ(SoundMusicGetName(handle), SoundMusicGetName(handle));
    EXPECT_EQ(SoundMusicGetPosition(handle), 0u);
  }
}

// Titles come back one byte per character, as the font draws them: a MOD stores its title
// in Latin-1, and each of its characters comes back as the byte stored. A byte that the
// decoder cannot read as a character (0x80..0x9F) comes back as '?'.
TEST_F(RenderDeviceTest, TitlesAreLatin1Bytes) {
  const struct {
    std::string stored;
    std::string title;
  } cases[] = {
      {"Caf\xE9 ol\xE9", "Caf\xE9 ol\xE9"},
      {"\xA0\xA9\xC0\xFF end", "\xA0\xA9\xC0\xFF end"},
      {"x\x82y\x9F", "x?y?"},
      {"twenty characters ab", "twenty characters ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    uint32_t handle = LoadModuleBytes(MakeModWithOneTickLastOrder(c.stored));
    ASSERT_NE(handle, 0u);
    ASSERT_NE(SoundMusicGetName(handle), nullptr);
    EXPECT_EQ(std::string(SoundMusicGetName(handle)), c.title);
    SoundMusicFree(handle);
  }
}

TEST_F(RenderDeviceTest, RejectsWhatIsNotAModule) {
  std::vector<unsigned char> sorcerer = ReadFileBytes(SorcererIt);
  std::vector<unsigned char> noise(4096);
  std::mt19937 random(7);
  for (auto& byte : noise) byte = static_cast<unsigned char>(random());
  std::vector<unsigned char> cut(sorcerer.begin(), sorcerer.begin() + 100);
  EXPECT_EQ(LoadModuleBytes(noise), 0u);
  EXPECT_EQ(LoadModuleBytes(cut), 0u);
  EXPECT_EQ(SoundMusicLoad(1, nullptr, 0, 100, 0), 0u);
  EXPECT_EQ(SoundMusicLoad(1, sorcerer.data(), 0, 0, 0), 0u);
  // The module may start at an offset into the block.
  std::vector<unsigned char> padded(16, 0);
  padded.insert(padded.end(), sorcerer.begin(), sorcerer.end());
  EXPECT_NE(SoundMusicLoad(1, padded.data(), 16, static_cast<uint32_t>(sorcerer.size()), 0), 0u);
}

// Handle 0 and freed handles: every call does nothing and returns its failure value, even
// while another module plays.
TEST_F(RenderDeviceTest, HandleZeroAndFreedHandlesAreHarmless) {
  uint32_t playing = LoadModuleFile(SorcererIt);
  uint32_t freed = LoadModuleFile(GiirmS3m);
  ASSERT_NE(SoundMusicPlay(playing), 0);
  ASSERT_NE(SoundMusicFree(freed), 0);
  for (uint32_t handle : {0u, freed, 0xDEADBEEFu}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(SoundMusicPlay(handle), 0);
    EXPECT_EQ(SoundMusicStop(handle), 0);
    EXPECT_EQ(SoundMusicSetPosition(handle, 0), 0);
    EXPECT_EQ(SoundMusicGetPosition(handle), 0u);
    EXPECT_EQ(SoundMusicGetLength(handle, 0), 0u);
    EXPECT_EQ(SoundMusicGetName(handle), nullptr);
    EXPECT_EQ(SoundMusicGetFormat(handle), nullptr);
    EXPECT_EQ(SoundMusicFree(handle), 0);
  }
  Render(Rate / 2);
  EXPECT_NE(SoundMusicGetPosition(playing), 0u);
}

// The play / stop / rewind cycle, checked sample by sample against one uninterrupted
// rendering of the same module.
TEST_F(RenderDeviceTest, StopKeepsThePositionPlayContinuesAndZeroRestarts) {
  uint32_t reference = LoadModuleFile(GoinMarchIt);
  SoundMusicPlay(reference);
  std::vector<int16_t> straight = Render(3 * Rate);
  SoundMusicFree(reference);

  uint32_t handle = LoadModuleFile(GoinMarchIt);
  std::vector<int16_t> nothing = Render(Rate / 4);
  EXPECT_EQ(Rms(nothing), 0.0) << "a loaded module is silent until played";
  EXPECT_EQ(SoundMusicGetPosition(handle), 0u);

  SoundMusicPlay(handle);
  std::vector<int16_t> first = Render(3 * Rate / 2);
  uint64_t moved = SoundMusicGetPosition(handle);
  EXPECT_GT(Row(moved) + Order(moved), 0u) << "position moves while playing";
  EXPECT_GT(Rms(first), 1000.0) << "a playing module is well above silence";

  SoundMusicStop(handle);
  std::vector<int16_t> paused = Render(Rate);
  EXPECT_EQ(Rms(paused), 0.0);
  EXPECT_EQ(SoundMusicGetPosition(handle), moved);

  SoundMusicPlay(handle);
  std::vector<int16_t> second = Render(3 * Rate / 2);
  first.insert(first.end(), second.begin(), second.end());
  EXPECT_LE(LargestDifference(first, straight), 1) << "play goes on where stop left off";

  SoundMusicStop(handle);
  ASSERT_NE(SoundMusicSetPosition(handle, 0), 0);
  EXPECT_EQ(SoundMusicGetPosition(handle), 0u);
  SoundMusicPlay(handle);
  std::vector<int16_t> again = Render(Rate);
  straight.resize(again.size());
  EXPECT_LE(LargestDifference(again, straight), 1) << "position 0 starts from the beginning";
}

// Modules made for the test at 250 beats per minute (ticks of 10 ms), with an order that
// plays for a single tick: less than a frame of a 60 Hz display, and less than a mixing step.
// Read once per frame, or far less often, the last order (the playlist's mark) is seen even
// when the song moves on to an earlier order within the same read interval; and once the song
// has ended its last position stays, through the decoder's fade-out and after it.
TEST_F(RenderDeviceTest, TheLastOrderIsSeenAndTheEndKeepsTheLastPosition) {
  const std::vector<unsigned char> lastIsOneTick = MakeModWithOneTickLastOrder("one tick");
  // Order 0 (16 rows of 6 ticks) jumps to order 2, which plays one tick and jumps back to
  // order 1 (16 rows of 6 ticks); after that order 2 would come again, so the song ends.
  const std::vector<unsigned char> lastIsPlayedInTheMiddle =
      MakeMod("middle", {{{0, 0, 0x0F, 250}, {0, 1, 0x0C, 64, true}, {15, 0, 0x0B, 2}},
                         {{0, 0, 0x0F, 6}, {0, 1, 0x0C, 64, true}, {15, 0, 0x0D, 0}},
                         {{0, 0, 0x0F, 1}, {0, 1, 0x0B, 1}}});
  const struct {
    const std::vector<unsigned char>* module;
    uint32_t framesBetweenReads;
    std::set<uint32_t> orders;
    uint64_t end;
  } cases[] = {
      {&lastIsOneTick, Rate / 60, {0, 1}, 1},
      {&lastIsOneTick, Rate / 7, {0, 1}, 1},
      {&lastIsOneTick, 1024, {0, 1}, 1},
      {&lastIsPlayedInTheMiddle, Rate / 60, {0, 1, 2}, 1 | 15u << 16},
      {&lastIsPlayedInTheMiddle, Rate / 7, {0, 1, 2}, 1 | 15u << 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.module->size() << " bytes, reads every "
                                    << c.framesBetweenReads << " frames");
    uint32_t handle = LoadModuleBytes(*c.module);
    ASSERT_NE(handle, 0u);
    SoundMusicPlay(handle);
    std::set<uint32_t> orders;
    uint64_t position = 0;
    for (uint32_t played = 0; played < 4 * Rate; played += c.framesBetweenReads) {
      Render(c.framesBetweenReads);
      position = SoundMusicGetPosition(handle);
      orders.insert(Order(position));
    }
    EXPECT_EQ(orders, c.orders);
    EXPECT_EQ(position, c.end);
    // Moved back to the start, it plays again from there.
    ASSERT_NE(SoundMusicSetPosition(handle, 0), 0);
    Render(Rate / 2);
    EXPECT_EQ(Order(SoundMusicGetPosition(handle)), 0u);
    EXPECT_GT(Row(SoundMusicGetPosition(handle)), 0u);
    SoundMusicFree(handle);
  }
}

TEST_F(RenderDeviceTest, SetPositionTakesOrderLowRowHighAndRefusesOutside) {
  uint32_t handle = LoadModuleFile(SorcererIt);
  uint32_t length = SoundMusicGetLength(handle, 0);
  const struct {
    uint64_t position;
    bool valid;
  } cases[] = {
      {uint64_t{length - 1}, true},             // the last order
      {uint64_t{length - 1} | 5u << 16, true},  // row 5 of it
      {uint64_t{length}, false},                // one past the order list
      {uint64_t{0x400} << 16, false},           // a row no pattern has
      {uint64_t{1} << 32, false},               // the upper half must be 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_NE(SoundMusicSetPosition(handle, 0), 0);
    EXPECT_EQ(SoundMusicSetPosition(handle, c.position) != 0, c.valid);
    EXPECT_EQ(SoundMusicGetPosition(handle), c.valid ? c.position : 0u);
  }
  // Played from row 5 of the last order, it goes on from there.
  SoundMusicSetPosition(handle, uint64_t{length - 1} | 5u << 16);
  SoundMusicPlay(handle);
  Render(Rate / 2);
  EXPECT_EQ(Order(SoundMusicGetPosition(handle)), length - 1);
  EXPECT_GT(Row(SoundMusicGetPosition(handle)), 5u);
}

// Two modules playing at once are the sum of each played alone.
// A module read ahead on another thread is what the load of that very block takes: it plays
// sample for sample as one read at its load, and nothing is left to take afterwards. A block
// whose bytes changed after it was read ahead is read again (here: no module any more), and
// what was read ahead and never loaded is freed (the sanitizer build sees a leak otherwise).
TEST_F(RenderDeviceTest, ModuleReadAheadIsTakenByTheLoadOfItsBlock) {
  auto play = [](uint32_t handle) {
    SoundMusicPlay(handle);
    std::vector<int16_t> samples = Render(Rate / 2);
    SoundMusicFree(handle);
    return samples;
  };
  std::vector<unsigned char> block = ReadFileBytes(GoinMarchIt);
  auto size = static_cast<uint32_t>(block.size());
  std::thread([&] { SoundMusicPrepare(block.data(), size); }).join();
  uint32_t ahead = SoundMusicLoad(1, block.data(), 0, size, 0);
  EXPECT_EQ(TakePreparedModule(block.data(), size), nullptr);
  EXPECT_EQ(play(ahead), play(LoadModuleFile(GoinMarchIt)));

  SoundMusicPrepare(block.data(), size);
  std::fill(block.begin() + 4, block.end(), 0xA5);
  EXPECT_EQ(SoundMusicLoad(1, block.data(), 0, size, 0), 0u);

  std::vector<unsigned char> never = ReadFileBytes(LapinMod);
  SoundMusicPrepare(never.data(), static_cast<uint32_t>(never.size()));
  SoundMusicForgetPrepared();
  EXPECT_EQ(TakePreparedModule(never.data(), static_cast<uint32_t>(never.size())), nullptr);
}

TEST_F(RenderDeviceTest, MixesSeveralModules) {
  auto alone = [](const std::string& path) {
    uint32_t handle = LoadModuleFile(path);
    SoundMusicPlay(handle);
    std::vector<int16_t> samples = Render(Rate);
    SoundMusicFree(handle);
    return samples;
  };
  std::vector<int16_t> march = alone(GoinMarchIt);
  std::vector<int16_t> lapin = alone(LapinMod);
  SoundMusicPlay(LoadModuleFile(GoinMarchIt));
  SoundMusicPlay(LoadModuleFile(LapinMod));
  std::vector<int16_t> both = Render(Rate);
  std::vector<int16_t> sum(both.size());
  for (size_t i = 0; i < sum.size(); ++i) {
    sum[i] = static_cast<int16_t>(std::clamp(march[i] + lapin[i], -32768, 32767));
  }
  EXPECT_GT(Rms(march), 1000.0);
  EXPECT_GT(Rms(lapin), 1000.0);
  EXPECT_LE(LargestDifference(both, sum), 2) << "each sample is the sum, up to rounding";
}

TEST(SoundOutput, InitStartAndFreeFollowTheirOrder) {
  std::vector<unsigned char> sorcerer = ReadFileBytes(SorcererIt);
  EXPECT_EQ(SoundStart(), 0) << "nothing opened yet";
  EXPECT_EQ(SoundFree(), 0);
  EXPECT_EQ(LoadModuleBytes(sorcerer), 0u) << "modules need an open output";
  EXPECT_EQ(SoundInit(SoundNullDevice, 100, 0, nullptr), 0) << "no such rate";
  EXPECT_EQ(SoundInit(-7, Rate, 0, nullptr), 0) << "no such device";

  ASSERT_NE(SoundInit(SoundNullDevice, Rate, 0, nullptr), 0);
  EXPECT_EQ(SoundInit(SoundNullDevice, Rate, 0, nullptr), 0) << "already open";
  int16_t frame[2];
  EXPECT_EQ(SoundRender(frame, 1), 0u) << "only the render device hands out its mix";
  uint32_t handle = LoadModuleBytes(sorcerer);
  ASSERT_NE(handle, 0u);
  EXPECT_NE(SoundFree(), 0);
  EXPECT_EQ(SoundMusicGetLength(handle, 0), 0u) << "free releases every module";
  EXPECT_EQ(SoundMusicFree(handle), 0);
}

// The null output renders in real time: after about two seconds of wall time a module
// stands where two seconds of rendering take it.
TEST(SoundOutput, NullOutputKeepsTime) {
  ASSERT_NE(SoundInit(SoundNullDevice, Rate, 0, nullptr), 0);
  ASSERT_NE(SoundStart(), 0);
  uint32_t handle = LoadModuleFile(SorcererIt);
  auto start = std::chrono::steady_clock::now();
  SoundMusicPlay(handle);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  uint64_t live = SoundMusicGetPosition(handle);
  auto elapsed = std::chrono::steady_clock::now() - start;
  SoundFree();

  ASSERT_NE(SoundInit(SoundRenderDevice, Rate, 0, nullptr), 0);
  handle = LoadModuleFile(SorcererIt);
  SoundMusicPlay(handle);
  Render(static_cast<uint32_t>(std::chrono::duration<double>(elapsed).count() * Rate));
  uint64_t rendered = SoundMusicGetPosition(handle);
  SoundFree();

  // Two seconds stay inside the first order; a row lasts about a tenth of a second.
  EXPECT_GT(Row(live), 8u);
  ASSERT_EQ(Order(live), Order(rendered));
  EXPECT_NEAR(Row(live), Row(rendered), 3);
}

// The program's thread loads, frees, plays, stops and moves modules while the null output's
// thread mixes them; nothing tears or crashes (the sanitizer build watches memory).
TEST(SoundOutput, CallsRaceSafelyWithTheAudioThread) {
  ASSERT_NE(SoundInit(SoundNullDevice, Rate, 0, nullptr), 0);
  ASSERT_NE(SoundStart(), 0);
  std::vector<unsigned char> files[] = {ReadFileBytes(SorcererIt), ReadFileBytes(GiirmS3m),
                                        ReadFileBytes(LapinMod)};
  std::vector<uint32_t> handles;
  std::mt19937 random(1);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    if (handles.size() < 4) handles.push_back(LoadModuleBytes(files[random() % 3]));
    uint32_t handle = handles[random() % handles.size()];
    switch (random() % 6) {
      case 0:
        SoundMusicStop(handle);
        EXPECT_EQ(SoundMusicGetPosition(handle), SoundMusicGetPosition(handle));
        break;
      case 1:
        SoundMusicSetPosition(handle, 0);
        break;
      case 2:
        SoundMusicFree(handle);
        std::erase(handles, handle);
        break;
      default:
        SoundMusicPlay(handle);
        EXPECT_LT(Order(SoundMusicGetPosition(handle)), SoundMusicGetLength(handle, 0));
        break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 4));
  }
  EXPECT_NE(SoundFree(), 0);
}

}  // namespace
