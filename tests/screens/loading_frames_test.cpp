// Every image the viewer presents while it loads the demo pack is one of the loading screens
// it presented before the loading screen was drawn in parts and paced: the recorded hashes in
// tests/fixtures/loading_frames.txt, read from the window by a preloaded probe
// (tests/support/frame_hash_probe.c). Unpaced, the viewer presents all 67 of them in order;
// paced, some of them, in order, always the full bar last; then the same first main-menu frame.
// Run on an 800 x 600 display of its own, where the viewer draws into the window itself
// (full screen) or into an offscreen picture it copies to the window (windowed).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

std::vector<std::string> ReadHashes(const std::string& path) {
  std::vector<std::string> hashes;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') hashes.push_back(line);
  }
  return hashes;
}

struct LoadingCase {
  const char* name;
  bool windowed;
  bool paced;
};

class LoadingFramesTest : public ::testing::TestWithParam<LoadingCase> {};

// The images presented from launch to the first main-menu frame.
std::vector<std::string> PresentedImages(const LoadingCase& run, const std::string& lastLoading) {
  std::string folder = MakeTempDir(run.name);
  std::string hashes = folder + "/frames.txt";
  std::string command = std::string("cd '") + ZYT_TEST_PACK_DIR + "/out' && env" +
                        " ZYT_FRAME_HASHES='" + hashes + "' ZYT_FRAME_HASH_UNTIL=" + lastLoading +
                        " ZYT_FRAME_HASH_COUNT=200" + PreloadSettings(ZYT_FRAME_HASH_PROBE) +
                        " TMPDIR='" + folder + "'" + (run.windowed ? " ZYT_WINDOWED=1" : "") +
                        (run.paced ? "" : " ZYT_LOADING_PACING=0") + " timeout 120 '" +
                        ZYT_VIEWER_PATH + "' 2>&1";
  std::string said;
  int status = RunCommand(command, &said);
  EXPECT_EQ(status, 0) << said;
  return ReadHashes(hashes);
}

TEST_P(LoadingFramesTest, EveryPresentedImageIsOneOfTheRecordedOnes) {
  std::vector<std::string> today = ReadHashes(FixturePath("loading_frames.txt"));
  ASSERT_EQ(today.size(), 68u);  // 67 loading screens, then the first main-menu frame
  const std::string& fullBar = today[66];
  std::vector<std::string> shown = PresentedImages(GetParam(), fullBar);
  ASSERT_GE(shown.size(), 3u);

  if (!GetParam().paced) {
    EXPECT_EQ(shown, today);
    return;
  }
  // Paced: the empty bar first, the full bar and the first main-menu frame last, and in
  // between recorded loading screens in their recorded order.
  EXPECT_EQ(shown.front(), today.front());
  EXPECT_EQ(shown[shown.size() - 2], fullBar);
  EXPECT_EQ(shown.back(), today.back());
  size_t next = 0;
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    while (next < 67 && today[next] != shown[i]) ++next;
    ASSERT_LT(next, 67u) << "image " << i << " (" << shown[i] << ") is not a recorded loading "
                         << "screen in order";
  }
  EXPECT_LE(shown.size(), today.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadingFramesTest,
                         ::testing::Values(LoadingCase{"FullScreenPaced", false, true},
                                           LoadingCase{"FullScreenUnpaced", false, false},
                                           LoadingCase{"WindowedPaced", true, true},
                                           LoadingCase{"WindowedUnpaced", true, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
