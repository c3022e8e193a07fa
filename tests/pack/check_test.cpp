// `zyt check` on the demo pack and on packs spoiled one entry at a time, and the viewer's own
// list of what it could not load, which names the same entries with the same words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "archive/archive_check.h"
#include "archive/extraction_log.h"
#include "archive/load_report.h"
#include "contract/viewer_entries.h"
#include "platform/scripted_input.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace fs = std::filesystem;

namespace {

std::string DemoOut(const std::string& name) {
  return std::string(ZYT_TEST_PACK_DIR) + "/out/" + name;
}

std::string DemoStaging(const ViewerEntry& entry) {
  std::string relative = entry.name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return std::string(ZYT_TEST_PACK_DIR) + "/staging/" + (entry.packArchive ? "pack/" : "iface/") +
         relative;
}

bool HaveDemoPack() {
  return fs::exists(DemoOut("iface.dat")) && fs::exists(DemoOut("varoroz1.rar"));
}

// The names of the interface archive's entries, in the order the viewer loads them.
std::vector<std::string> InterfaceEntries() {
  std::vector<std::string> names;
  for (const ViewerEntry& entry : ViewerEntries()) {
    if (!entry.packArchive) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CheckResult {
  int status = -1;
  std::vector<std::string> lines;  // the problem lines, without the summary
};

CheckResult Check(const std::string& folder) {
  CheckResult result;
  std::string out;
  result.status = RunCommand(ToolPath() + " check '" + folder + "' 2>&1", &out);
  result.lines = Lines(out);
  if (!result.lines.empty()) result.lines.pop_back();  // the summary
  return result;
}

// The demo's pack archive with its modules and tiny stand-ins for its pictures, stored: the
// check reads every entry of it, and the demo's solid archive takes long to read 23 times.
const std::string& SmallPackArchive() {
  static const std::string path = [] {
    std::string folder = MakeTempDir("small-pack-" + std::to_string(getpid()));
    std::vector<ArchiveEntry> entries;
    for (const ViewerEntry& entry : ViewerEntries()) {
      if (!entry.packArchive) continue;
      std::vector<unsigned char> bytes = entry.role == EntryRole::Module
                                             ? ReadFileBytes(DemoStaging(entry))
                                             : TgaFromRgba(2, 2, Bytes(16, 200));
      entries.push_back(ArchiveEntry{entry.name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    EXPECT_TRUE(CreateArchive(folder + "/varoroz1.rar", entries));
    return folder + "/varoroz1.rar";
  }();
  return path;
}

// A pack in a folder of its own: the demo's interface archive remade from the demo's files
// with `change` applied to the list of entries (stored, to be quick), and a small pack
// archive.
std::string SpoiledPack(const std::string& tag,
                        const std::function<void(std::vector<ArchiveEntry>&)>& change) {
  std::string folder = MakeTempDir(tag);
  fs::copy_file(SmallPackArchive(), folder + "/varoroz1.rar", fs::copy_options::overwrite_existing);
  std::vector<ArchiveEntry> entries;
  for (const ViewerEntry& entry : ViewerEntries()) {
    if (entry.packArchive) continue;
    std::vector<unsigned char> bytes = ReadFileBytes(DemoStaging(entry));
    entries.push_back(ArchiveEntry{entry.name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  change(entries);
  EXPECT_TRUE(CreateArchive(folder + "/iface.dat", entries));
  return folder;
}

void Remove(std::vector<ArchiveEntry>& entries, const std::string& name) {
  std::erase_if(entries, [&](const ArchiveEntry& e) { return e.name == name; });
}

void Replace(std::vector<ArchiveEntry>& entries, const std::string& name,
             std::vector<uint8_t> bytes) {
  for (ArchiveEntry& e : entries) {
    if (e.name == name) e.bytes = std::move(bytes);
  }
}

// An opaque grey RGBA image of the given size.
Bytes Grey(uint16_t width, uint16_t height) {
  Bytes rgba(size_t{width} * height * 4, 120);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

Bytes GreyTga(uint16_t width, uint16_t height) {
  return TgaFromRgba(width, height, Grey(width, height));
}

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDemoPack()) GTEST_SKIP() << "the demo pack has not been made";
  }
};

TEST_F(CheckTest, DemoPackPasses) {
  std::string out;
  EXPECT_EQ(RunCommand(ToolPath() + " check '" + DemoOut("") + "' 2>&1", &out), 0) << out;
  EXPECT_NE(out.find("the viewer will show all"), std::string::npos) << out;
}

// Each spoiled entry gives exactly one line, naming it, and status 1.
TEST_F(CheckTest, NamesExactlyTheSpoiledEntry) {
  struct Case {
    const char* tag;
    std::function<void(std::vector<ArchiveEntry>&)> change;
    std::string line;
  };
  const Case cases[] = {
      {"no-cursor", [](auto& e) { Remove(e, "cursor.tga"); },
       "\"cursor.tga\" in iface.dat: not in the archive"},
      {"narrow-button", [](auto& e) { Replace(e, "about_n.tga", GreyTga(200, 20)); },
       "\"about_n.tga\" in iface.dat: 200 x 20, but the about button is 205 x 20"},
      {"big-comment", [](auto& e) { Replace(e, "cmntmandel.tga", GreyTga(301, 60)); },
       "\"cmntmandel.tga\" in iface.dat: 301 x 60, larger than the comment area (300 x 70)"},
      {"short-text", [](auto& e) { Replace(e, "txthelp.tga", GreyTga(327, 255)); },
       "\"txthelp.tga\" in iface.dat: 327 x 255, not taller than the text window (255 rows): it "
       "cannot scroll"},
      {"big-thumb", [](auto& e) { Replace(e, "tn_Noisewave - Aurora.tga", GreyTga(104, 75)); },
       "\"tn_Noisewave - Aurora.tga\" in iface.dat: 104 x 75, larger than a gallery cell "
       "(103 x 77)"},
      {"oblong-font", [](auto& e) { Replace(e, "font.tga", GreyTga(256, 128)); },
       "\"font.tga\" in iface.dat: 256 x 128, not a square of 16 x 16 cells with a power of two "
       "for its side"},
      {"wide-background", [](auto& e) { Replace(e, "music.tga", GreyTga(801, 600)); },
       "\"music.tga\" in iface.dat: 801 x 600, larger than the screen (800 x 600)"},
      {"small-background", [](auto& e) { Replace(e, "main.tga", GreyTga(100, 100)); },
       "\"main.tga\" in iface.dat: 100 x 100, smaller than the screen (800 x 600) it must "
       "cover"},
      {"small-loading", [](auto& e) { Replace(e, "loading.tga", GreyTga(800, 599)); },
       "\"loading.tga\" in iface.dat: 800 x 599, smaller than the screen (800 x 600) it must "
       "cover"},
      {"not-tga",
       [](auto& e) {
         Replace(e, "no_h.tga", {'h', 'i'});
       },
       "\"no_h.tga\" in iface.dat: too short for a TGA header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    CheckResult result = Check(SpoiledPack(c.tag, c.change));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lines, std::vector<std::string>{c.line});
  }
}

TEST_F(CheckTest, BlackInsideAButtonIsAHole) {
  Bytes rgba = Grey(205, 20);
  auto paintBlack = [&](int i) { rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0; };
  for (int i : {5 * 205 + 50, 5 * 205 + 51, 12 * 205 + 100}) paintBlack(i);
  // Black along the edge is the transparent ground and is fine.
  for (int x = 0; x < 205; ++x) paintBlack(x);
  CheckResult result = Check(
      SpoiledPack("holes", [&](auto& e) { Replace(e, "mus_h.tga", TgaFromRgba(205, 20, rgba)); }));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.lines,
            std::vector<std::string>{"\"mus_h.tga\" in iface.dat: 3 black pixels inside its shape "
                                     "show as holes (black is transparent here; paint them 1, 1, "
                                     "1)"});
}

// A folder without the pack: one line per missing archive, not one per entry.
TEST_F(CheckTest, MissingArchivesAreNamed) {
  std::string folder = MakeTempDir("no-pack");
  CheckResult result = Check(folder);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.lines,
            (std::vector<std::string>{
                "iface.dat: cannot open the archive: No such file or directory; " +
                    std::to_string(InterfaceEntries().size()) + " entries cannot be loaded from it",
                "varoroz1.rar: cannot open the archive: No such file or directory; 23 entries "
                "cannot be loaded from it"}));
}

// Where the block of an entry starts in an archive, and what its header says.
CheckedItem EntryBlock(const std::string& archive, const std::string& name) {
  ArchiveCheck check;
  std::string failure;
  EXPECT_TRUE(CheckArchive(archive.c_str(), CheckOptions{}, &check, &failure)) << failure;
  for (const CheckedItem& item : check.items) {
    if (item.kind == CheckedItem::Kind::Entry && item.name == name) return item;
  }
  ADD_FAILURE() << name << " is not in " << archive;
  return CheckedItem{};
}

void FlipByte(const std::string& path, int64_t offset, uint8_t bits) {
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  ASSERT_LT(static_cast<size_t>(offset), bytes.size());
  bytes[static_cast<size_t>(offset)] ^= bits;
  ASSERT_TRUE(WriteFileBytes(path, bytes));
}

// The viewer run headless on a pack for one frame, started in its folder: its status and the
// lines it says (without "zytpack: ").
CheckResult RunViewer(const std::string& folder) {
  std::string script = folder + "/one-frame.txt";
  EXPECT_TRUE(WriteFileBytes(script, {'f', 'r', 'a', 'm', 'e', 's', ' ', '1', '\n'}));
  CheckResult result;
  std::string said;
  result.status = RunCommand("cd '" + folder + "' && TMPDIR='" + folder + "' '" + ZYT_VIEWER_PATH +
                                 "' --headless --script one-frame.txt 2>&1",
                             &said);
  for (const std::string& line : Lines(said)) {
    result.lines.push_back(line.rfind("zytpack: ", 0) == 0 ? line.substr(9) : line);
  }
  return result;
}

// One damage of an archive, one line: where it is, what is wrong and how many entries it
// spoils, said alike by zyt check and by the viewer (which runs on and then says how many
// entries in all it could not load).
TEST_F(CheckTest, OneDamageIsOneLine) {
  REQUIRE_GL();
  const std::vector<std::string> iface = InterfaceEntries();
  struct Damage {
    std::string line;
    size_t spoiled;  // entries the viewer cannot load
  };
  struct Case {
    const char* tag;
    std::function<Damage(const std::string& folder)> spoil;
  };
  const Case cases[] = {
      {"cut-short",
       [&](const std::string& folder) {
         // The file ends 100 bytes into the data of the middle entry.
         size_t middle = iface.size() / 2;
         std::string archive = folder + "/iface.dat";
         CheckedItem entry = EntryBlock(archive, iface[middle]);
         int64_t data = entry.offset + entry.header.header_size;
         fs::resize_file(archive, static_cast<uintmax_t>(data + 100));
         return Damage{"iface.dat: damaged at offset " + std::to_string(entry.offset) +
                           ": the file ends inside the data of \"" + iface[middle] + "\" (" +
                           std::to_string(entry.header.packed_size) + " bytes, 100 left); " +
                           std::to_string(iface.size() - middle) +
                           " entries cannot be loaded from it",
                       iface.size() - middle};
       }},
      {"header-size-flipped",
       [&](const std::string& folder) {
         // The high byte of an entry's header size: that entry, and the walk past it, are
         // lost.
         size_t damaged = 2 * iface.size() / 3;
         std::string archive = folder + "/iface.dat";
         CheckedItem entry = EntryBlock(archive, iface[damaged]);
         FlipByte(archive, entry.offset + 6, 0x40);
         return Damage{
             "iface.dat: damaged at offset " + std::to_string(entry.offset) + ": the header of \"" +
                 iface[damaged] + "\" is damaged: its CRC does not match; " +
                 std::to_string(iface.size() - damaged) + " entries cannot be loaded from it",
             iface.size() - damaged};
       }},
      {"marker-flipped",
       [](const std::string& folder) {
         FlipByte(folder + "/varoroz1.rar", 0, 0x20);
         return Damage{"varoroz1.rar: not a RAR archive; 23 entries cannot be loaded from it", 23};
       }},
      {"pack-archive-missing",
       [](const std::string& folder) {
         fs::remove(folder + "/varoroz1.rar");
         return Damage{
             "varoroz1.rar: cannot open the archive: No such file or directory; 23 entries "
             "cannot be loaded from it",
             23};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string folder = SpoiledPack(c.tag, [](auto&) {});
    Damage damage = c.spoil(folder);
    CheckResult check = Check(folder);
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.lines, std::vector<std::string>{damage.line});
    CheckResult viewer = RunViewer(folder);
    EXPECT_EQ(viewer.status, 0);
    EXPECT_EQ(viewer.lines, (std::vector<std::string>{
                                damage.line, std::to_string(damage.spoiled) + " of " +
                                                 std::to_string(ViewerEntries().size()) +
                                                 " entries could not be loaded; their places "
                                                 "stay empty"}));
  }
}

// A path that is no folder, or a pack's source folder, is one line on stderr and status 1,
// with nothing on stdout.
TEST(CheckCommand, APathThatIsNoFolderIsOneLine) {
  std::string file = MakeTempDir("not-a-folder") + "/iface.dat";
  std::ofstream(file) << "not a pack";
  std::string source = MakeTempDir("a-source-folder");
  std::ofstream(source + "/pack.ini") << "[pack]\ntitle = MINE\n";
  const std::pair<std::string, std::string> cases[] = {
      {source,
       "zyt: '" + source +
           "' is a pack's source folder (it holds pack.ini): build the pack with zyt pack '" +
           source + "' -o OUT_FOLDER, then check OUT_FOLDER"},
      {"/nonexistent-pack", "zyt: cannot open '/nonexistent-pack': No such file or directory"},
      {file, "zyt: '" + file +
                 "' is not a folder: a pack is the folder that holds iface.dat and "
                 "varoroz1.rar"},
  };
  for (const auto& [path, line] : cases) {
    std::string out, said;
    EXPECT_EQ(RunCommand(ToolPath() + " check '" + path + "' 2>/dev/null", &out), 1) << path;
    EXPECT_EQ(out, "") << path;
    RunCommand(ToolPath() + " check '" + path + "' 2>&1 >/dev/null", &said);
    EXPECT_EQ(Lines(said), std::vector<std::string>{line});
  }
}

// The viewer started on a spoiled pack loads exactly the entries of the check's list, in the
// same order, and prints one line for each entry it could not load, in the check's words.
TEST_F(CheckTest, ViewerNamesWhatItCouldNotLoadAsCheckDoes) {
  REQUIRE_GL();
  std::string folder = SpoiledPack("viewer", [](auto& e) {
    Remove(e, "cursor.tga");
    Replace(e, "about_n.tga", {'h', 'i'});
  });
  CheckResult check = Check(folder);
  EXPECT_EQ(check.status, 1);

  fs::path previous = fs::current_path();
  fs::current_path(folder);
  setenv("ZYT_WINDOWED", "1", 1);
  SetExtractionLogPath((folder + "/debug_unrar.txt").c_str());
  ScriptedInput input;
  UseInputSource(&input);
  InputState = InputRecord{};
  ::testing::internal::CaptureStderr();
  bool started = Startup();
  std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<LoadRecord> records = LoadRecords();
  Shutdown();
  UseInputSource(nullptr);
  fs::current_path(previous);
  ASSERT_TRUE(started) << said;

  std::vector<std::string> viewerLines;
  for (const std::string& line : Lines(said)) {
    if (line.rfind("zytpack: ", 0) == 0) viewerLines.push_back(line.substr(9));
  }
  ASSERT_FALSE(viewerLines.empty());
  EXPECT_EQ(viewerLines.back(), "2 of " + std::to_string(ViewerEntries().size()) +
                                    " entries could not be loaded; their places stay empty");
  viewerLines.pop_back();
  EXPECT_EQ(viewerLines, check.lines);

  std::vector<std::string> loaded, listed;
  for (const LoadRecord& r : records) loaded.push_back(r.archive + ":" + r.name);
  for (const ViewerEntry& e : ViewerEntries()) {
    listed.push_back(std::string(e.packArchive ? "varoroz1.rar" : "iface.dat") + ":" + e.name);
  }
  EXPECT_EQ(loaded, listed);
}

}  // namespace
