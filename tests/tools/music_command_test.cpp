// zyt music on real modules: what it tells, the positions it prints, the WAV it writes (with
// sox as the independent judge of the sound), and how it refuses bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/mod_maker.h"
#include "tests/support/modules.h"
#include "tests/support/paths.h"

namespace {

// The order:row pairs of the once-a-second lines, in hexadecimal as printed.
std::vector<std::pair<unsigned, unsigned>> Positions(const std::string& output) {
  std::vector<std::pair<unsigned, unsigned>> positions;
  std::regex line(R"(^ +\d+s  ([0-9A-F]+):([0-9A-F]+)$)");
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (std::regex_match(text, match, line)) {
      positions.emplace_back(std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16));
    }
  }
  return positions;
}

TEST(MusicCommand, TellsTheModuleAndPlaysItOnTheNullOutput) {
  std::string out;
  ASSERT_EQ(RunCommand(ToolPath() + " music " + SorcererIt + " --seconds 3", &out), 0);
  EXPECT_NE(out.find("title: The Sorcerer's Apprentice\n"), std::string::npos) << out;
  EXPECT_NE(out.find("length: 9 orders\n"), std::string::npos) << out;
  EXPECT_NE(out.find("format: it\n"), std::string::npos) << out;
  auto positions = Positions(out);
  ASSERT_EQ(positions.size(), 3u) << out;
  EXPECT_LT(positions[0], positions[1]);
  EXPECT_LT(positions[1], positions[2]);
}

TEST(MusicCommand, RendersAWavThatSoundsLikeTheModules) {
  std::string wav = MakeTempDir("music-wav") + "/out.wav";
  std::string out;
  ASSERT_EQ(
      RunCommand(ToolPath() + " music " + GiirmS3m + " " + LapinMod + " --seconds 2 --wav " + wav,
                 &out),
      0);
  EXPECT_EQ(Positions(out).size(), 4u) << out;
  std::vector<unsigned char> bytes = ReadFileBytes(wav);
  // Two modules of two seconds each, 44100 frames of 4 bytes per second, after 44 bytes.
  ASSERT_EQ(bytes.size(), 44u + 2 * 2 * 44100 * 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");

  if (!HaveProgram("sox")) GTEST_SKIP() << "sox is not installed";
  std::string stat;
  ASSERT_EQ(RunCommand("sox " + wav + " -n stat 2>&1", &stat), 0) << stat;
  // sox reads the header as 44.1 kHz stereo (4 s of it) and finds real sound in the data.
  std::smatch match;
  ASSERT_TRUE(std::regex_search(stat, match, std::regex(R"(Length \(seconds\):\s+([0-9.]+))")));
  EXPECT_DOUBLE_EQ(std::stod(match[1]), 4.0) << stat;
  ASSERT_TRUE(std::regex_search(stat, match, std::regex(R"(RMS\s+amplitude:\s+([0-9.]+))")))
      << stat;
  EXPECT_GT(std::stod(match[1]), 0.02) << stat;
}

// A module that ends within the first second, on a last order of a single 10 ms tick: every
// line after its end shows that last order, where the playlist moves on.
TEST(MusicCommand, ShowsTheLastOrderAfterTheEnd) {
  std::string dir = MakeTempDir("music-end");
  ASSERT_TRUE(WriteFileBytes(dir + "/end.mod", MakeModWithOneTickLastOrder("one tick")));
  std::string out;
  ASSERT_EQ(
      RunCommand(ToolPath() + " music " + dir + "/end.mod --seconds 3 --wav " + dir + "/end.wav",
                 &out),
      0);
  EXPECT_NE(out.find("length: 2 orders\n"), std::string::npos) << out;
  using Position = std::pair<unsigned, unsigned>;
  EXPECT_EQ(Positions(out), (std::vector<Position>{{1, 0}, {1, 0}, {1, 0}})) << out;
}

TEST(MusicCommand, RefusesBadInputWithAMessage) {
  std::string dir = MakeTempDir("music-bad");
  WriteFileBytes(dir + "/junk.it", std::vector<unsigned char>(3000, 0x11));
  const struct {
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {dir + "/junk.it --seconds 0", 1, "not a module"},
      {dir + "/missing.it --seconds 0", 1, "missing.it': No such file or directory"},
      {SorcererIt + " --seconds soon", 2, "--seconds"},
      {SorcererIt + " --wav", 2, "needs a value"},
      {SorcererIt + " --loud", 2, "unknown option"},
      {"--seconds 1", 2, "usage"},
      {SorcererIt + " --seconds 0 --wav " + dir + "/no/such/dir/out.wav", 1, "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string err;
    EXPECT_EQ(RunCommand(ToolPath() + " music " + c.arguments + " 2>&1 >/dev/null", &err),
              c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
