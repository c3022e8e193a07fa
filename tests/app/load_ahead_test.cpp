// The viewer's start-up with its loads made ahead on a second core gives what it gives with
// every load made in place (ZYT_LOAD_AHEAD=0): the same lines on stderr, the same extraction
// log, the same first frame and exit status. The packs hold what a worker could get wrong: a
// damaged entry, a picture larger than the largest texture (refused from its header), one
// larger than the side the worker takes as fitting before the OpenGL context can say (it
// waits for the answer), and modules read ahead; or no pack archive at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contract/manifest.h"
#include "gfx/texture.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_text.h"
#include "tests/support/modules.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

struct ViewerRun {
  int status = 0;
  std::string said;  // stdout and stderr
  std::string log;   // the extraction log, its millisecond times taken out
  Bytes shot;        // the first main-menu frame
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// The viewer run headless in `pack` on a script that takes one screenshot and ends; its log
// goes below `home` (TMPDIR), one folder per run.
ViewerRun RunViewer(const std::string& pack, const std::string& home, bool ahead) {
  std::filesystem::create_directories(home);
  std::string script = home + "/shot.txt";
  WriteFileBytes(script, Bytes{'s', 'h', 'o', 't', ' ', 's', '.', 'p', 'n', 'g', '\n'});
  ViewerRun run;
  run.status =
      RunCommand("cd " + Quoted(home) + " && env -u XDG_RUNTIME_DIR TMPDIR=" + Quoted(home) +
                     (ahead ? "" : " ZYT_LOAD_AHEAD=0") + " " + Quoted(ZYT_VIEWER_PATH) +
                     " --headless --script shot.txt " + Quoted(pack) + " 2>&1",
                 &run.said);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (entry.path().filename() == "debug_unrar.txt") {
      run.log = WithoutLogTimes(ReadExtractionLog(entry.path().string()));
    }
  }
  run.shot = ReadFileBytes(home + "/s.png");
  return run;
}

Bytes Solid(uint32_t width, uint32_t height, uint8_t grey) {
  Bytes rgba;
  for (uint32_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {grey, grey, grey, 255});
  return rgba;
}

// Flips a byte inside the stored copy of `entry` in the archive file, so that its CRC fails.
void Damage(const std::string& archive, const Bytes& entry) {
  Bytes bytes = ReadFileBytes(archive);
  auto at = std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end());
  ASSERT_NE(at, bytes.end()) << "the entry is stored as it is";
  at[static_cast<long>(entry.size() / 2)] ^= 0x5A;
  ASSERT_TRUE(WriteFileBytes(archive, bytes));
}

TEST(LoadAhead, GivesWhatLoadingInPlaceGives) {
  REQUIRE_GL();
  uint32_t largest = MaxTextureSide();
  ASSERT_LT(largest, 65535u) << "a TGA can name a larger side";
  Bytes damaged = TgaFromRgba(32, 32, DistinctPixels(32, 32));
  std::vector<ArchiveEntry> interface = {
      {"loading.tga", TgaFromRgba(64, 64, Solid(64, 64, 200))},
      {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))},
      {"main.tga", damaged},
      {"about.tga", TgaFromRgba(static_cast<uint16_t>(largest + 1), 1, Solid(largest + 1, 1, 9))},
      {"info.tga", TgaFromRgba(3000, 2, Solid(3000, 2, 90))},
      {"help.tga", TgaFromRgba(16, 16, Solid(16, 16, 40))},
      {"cursor.tga", TgaFromRgba(8, 12, Solid(8, 12, 255))},
      {"shadow.tga", TgaFromRgba(8, 8, Solid(8, 8, 0))},
  };
  std::vector<ArchiveEntry> pack = {
      {ModulePaths[0], ReadFileBytes(GoinMarchIt)},
      {ModulePaths[1], ReadFileBytes(LapinMod)},
      {PictureNames[0], TgaFromRgba(40, 30, DistinctPixels(40, 30))},
  };

  std::string base = MakeTempDir("load-ahead");
  for (bool withPack : {true, false}) {
    SCOPED_TRACE(withPack ? "with the pack archive" : "without the pack archive");
    std::string folder = base + (withPack ? "/with" : "/without");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(CreateArchive(folder + "/iface.dat", interface));
    Damage(folder + "/iface.dat", damaged);
    if (withPack) {
      ASSERT_TRUE(CreateArchive(folder + "/varoroz1.rar", pack, "normal"));
    }

    ViewerRun inPlace = RunViewer(folder, folder + "/in-place", false);
    ViewerRun ahead = RunViewer(folder, folder + "/ahead", true);
    EXPECT_EQ(ahead.status, inPlace.status);
    EXPECT_EQ(ahead.said, inPlace.said);
    EXPECT_EQ(ahead.log, inPlace.log);
    EXPECT_TRUE(ahead.shot == inPlace.shot) << "the first frames differ";
    // What the pack was made to hold is what the viewer met.
    EXPECT_EQ(inPlace.status, 0) << inPlace.said;
    EXPECT_NE(inPlace.said.find("\"main.tga\""), std::string::npos) << inPlace.said;
    EXPECT_NE(inPlace.said.find("\"about.tga\""), std::string::npos) << inPlace.said;
    EXPECT_EQ(inPlace.said.find("\"info.tga\""), std::string::npos) << inPlace.said;
    EXPECT_NE(inPlace.log.find("Debug log of"), std::string::npos);
    EXPECT_FALSE(inPlace.shot.empty());
  }
}

}  // namespace
