// The viewer's command line: the parser's table of cases, then the viewer itself run as a
// user runs it, with its exit status and what it prints.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

ViewerOptions Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "zytpack");
  return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, ParsesTheWordsIntoOptions) {
  using A = CommandLineAction;
  using D = DisplayChoice;
  struct Case {
    std::vector<const char*> words;
    A action;
    const char* folder;
    D display;
    const char* error;
  };
  const Case cases[] = {
      {{}, A::Run, "", D::Automatic, ""},
      {{"packs/varoroz"}, A::Run, "packs/varoroz", D::Automatic, ""},
      {{"--display", "scale"}, A::Run, "", D::Scale, ""},
      {{"--display=switch", "p"}, A::Run, "p", D::Switch, ""},
      {{"p", "--display", "window"}, A::Run, "p", D::Window, ""},
      {{"--display", "scale", "--display", "window"}, A::Run, "", D::Window, ""},
      {{"--", "--display"}, A::Run, "--display", D::Automatic, ""},
      {{"-"}, A::Run, "-", D::Automatic, ""},
      {{"--help"}, A::ShowHelp, "", D::Automatic, ""},
      {{"-h"}, A::ShowHelp, "", D::Automatic, ""},
      {{"--version"}, A::ShowVersion, "", D::Automatic, ""},
      {{"--version", "--help"}, A::ShowHelp, "", D::Automatic, ""},
      {{"--help", "--version"}, A::ShowHelp, "", D::Automatic, ""},
      {{"--frobnicate"}, A::UsageError, "", D::Automatic, "unknown option '--frobnicate'"},
      {{"-x", "p"}, A::UsageError, "", D::Automatic, "unknown option '-x'"},
      {{"--help", "--bogus"}, A::UsageError, "", D::Automatic, "unknown option '--bogus'"},
      {{"--display"},
       A::UsageError,
       "",
       D::Automatic,
       "--display needs a value: switch|scale|window"},
      {{"--display", "sideways"},
       A::UsageError,
       "",
       D::Automatic,
       "--display takes switch, scale or window, not 'sideways'"},
      {{"--display="},
       A::UsageError,
       "",
       D::Automatic,
       "--display takes switch, scale or window, not ''"},
      {{"--version=2"}, A::UsageError, "", D::Automatic, "--version takes no value"},
      {{"a", "b"}, A::UsageError, "a", D::Automatic, "one pack folder only, not 'a' and 'b'"},
      {{""}, A::UsageError, "", D::Automatic, "the pack folder's name is empty"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* word : c.words) line += std::string(" '") + word + "'";
    SCOPED_TRACE("zytpack" + line);
    ViewerOptions options = Parse(c.words);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.packFolder, c.folder);
    EXPECT_EQ(options.display, c.display);
    EXPECT_EQ(options.error, c.error);
  }
}

TEST(CommandLine, ParsesTheScriptOptions) {
  struct Case {
    std::vector<const char*> words;
    CommandLineAction action;
    const char* script;
    const char* wav;
    bool headless;
    const char* error;
  };
  using A = CommandLineAction;
  const Case cases[] = {
      {{"--script", "tour.txt"}, A::Run, "tour.txt", "", false, ""},
      {{"--script", "-", "--wav=out.wav", "--headless", "pack"}, A::Run, "-", "out.wav", true, ""},
      {{"--script"}, A::UsageError, "", "", false, "--script needs a value: FILE"},
      {{"--script="}, A::UsageError, "", "", false, "the script's name is empty"},
      {{"--script", "s", "--wav="}, A::UsageError, "s", "", false, "the WAV file's name is empty"},
      {{"--wav", "a.wav"},
       A::UsageError,
       "",
       "a.wav",
       false,
       "--wav needs --script: only a scripted run has a clock to follow"},
      {{"--headless"},
       A::UsageError,
       "",
       "",
       true,
       "--headless needs --script: only a scripted run has a clock to follow"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* word : c.words) line += std::string(" '") + word + "'";
    SCOPED_TRACE("zytpack" + line);
    ViewerOptions options = Parse(c.words);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.scriptPath, c.script);
    EXPECT_EQ(options.wavPath, c.wav);
    EXPECT_EQ(options.headless, c.headless);
    EXPECT_EQ(options.error, c.error);
  }
}

// The viewer as a program. Runs without a display wherever it must not open a window, so a
// window opened by mistake would show as a failure to start.
class ViewerCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  struct Result {
    int status;
    std::string out;
    std::string err;
  };
  // Runs the viewer with arguments from the root folder; then, in the same shell, runAfter
  // (where $viewer is its process id when it runs in the background).
  Result Run(const std::string& arguments, bool display = false, const std::string& runAfter = "") {
    Result result;
    std::string errPath = folder + "/stderr.txt";
    std::string environment = display ? "env TMPDIR='" + folder + "' ZYT_WINDOWED=1 "
                                      : "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    result.status = RunCommand("cd / && " + environment + "'" + ZYT_VIEWER_PATH + "' " + arguments +
                                   " 2>'" + errPath + "'" + runAfter,
                               &result.out);
    std::vector<unsigned char> err = ReadFileBytes(errPath);
    result.err.assign(err.begin(), err.end());
    return result;
  }

  std::string folder;
};

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

TEST_F(ViewerCommandLine, HelpVersionAndUsageErrors) {
  struct Case {
    const char* arguments;
    int status;
    const char* out;  // the start of stdout
    const char* err;  // the start of stderr
  };
  const Case cases[] = {
      {"--help", 0, "usage: zytpack [PACK_FOLDER] [--display switch|scale|window]", ""},
      {"-h", 0, "usage: zytpack [PACK_FOLDER]", ""},
      {"--version", 0, "zytpack " ZYT_VERSION "\n", ""},
      {"--frobnicate", 2, "",
       "zytpack: unknown option '--frobnicate'\nusage: zytpack [PACK_FOLDER]"},
      {"--display sideways /tmp", 2, "",
       "zytpack: --display takes switch, scale or window, not 'sideways'\nusage: zytpack"},
      {"--display", 2, "", "zytpack: --display needs a value: switch|scale|window\nusage:"},
      {"a b", 2, "", "zytpack: one pack folder only, not 'a' and 'b'\nusage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result result = Run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(StartsWith(result.out, c.out)) << result.out;
    EXPECT_TRUE(StartsWith(result.err, c.err)) << result.err;
    EXPECT_EQ(c.status == 0 ? result.err : result.out, "");  // nothing on the other stream
  }
  // The help names every option with its values and what the folder is for.
  std::string help = Run("--help").out;
  for (const char* part : {"--display switch|scale|window", "--version", "-h, --help",
                           "\"iface.dat\" and \"varoroz1.rar\"", "ZYT_WINDOWED=1"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

TEST_F(ViewerCommandLine, AFolderThatCannotBeEnteredIsOneLine) {
  std::string file = folder + "/file";
  RunCommand("touch '" + file + "'");
  struct Case {
    std::string folder;
    std::string line;
  };
  const Case cases[] = {
      {folder + "/nowhere", "zytpack: cannot open the pack folder \"" + folder +
                                "/nowhere\": No such file or directory"},
      {file, "zytpack: cannot open the pack folder \"" + file + "\": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Result result = Run("'" + c.folder + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.line + "\n");
    EXPECT_EQ(result.out, "");
  }
}

// A folder that lacks an archive is read as if the viewer were started in it: without the
// interface archive it cannot start, without the pack archive it runs with those places
// empty, and the missing archive is one line either way. Given as the folder, as one of its
// archives (dropped on the desktop entry), or started in it, the viewer says and does the
// same.
TEST_F(ViewerCommandLine, AFolderLackingAnArchiveActsAsStartedInIt) {
  REQUIRE_GL();
  std::string empty = folder + "/empty";
  std::string half = folder + "/half";
  RunCommand("mkdir '" + empty + "' '" + half + "'");
  ASSERT_TRUE(CreateArchive(half + "/iface.dat",
                            {{"loading.tga", TgaFromRgba(64, 64, DistinctPixels(64, 64))},
                             {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))}}));
  std::string script = folder + "/one-frame.txt";
  ASSERT_TRUE(WriteFileBytes(script, {'f', 'r', 'a', 'm', 'e', 's', ' ', '1', '\n'}));
  struct Case {
    std::string folder;
    std::string given;  // what names the folder on the command line
    int status;
    std::string line;  // said exactly once
  };
  const std::string noPackArchive =
      "zytpack: varoroz1.rar: cannot open the archive: No such file or directory; 23 entries "
      "cannot be loaded from it\n";
  const Case cases[] = {
      {empty, empty, 1,
       "zytpack: cannot start: \"font.tga\" could not be read from \"iface.dat\" in " + empty +
           " (there is no such file)\n"},
      {half, half, 0, noPackArchive},
      {half, half + "/iface.dat", 0, noPackArchive},
  };
  auto viewer = [&](const std::string& where, const std::string& arguments) {
    Result result;
    std::string errPath = folder + "/stderr.txt";
    result.status = RunCommand("cd '" + where + "' && env -u DISPLAY TMPDIR='" + folder + "' '" +
                                   ZYT_VIEWER_PATH + "' --headless --script '" + script + "' " +
                                   arguments + " 2>'" + errPath + "'",
                               &result.out);
    std::vector<unsigned char> err = ReadFileBytes(errPath);
    result.err.assign(err.begin(), err.end());
    return result;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    Result inside = viewer(c.folder, "");
    Result given = viewer("/", "'" + c.given + "'");
    EXPECT_EQ(inside.status, c.status) << inside.err;
    size_t at = inside.err.find(c.line);
    EXPECT_NE(at, std::string::npos) << inside.err;
    EXPECT_EQ(inside.err.find(c.line, at + 1), std::string::npos) << inside.err;
    EXPECT_EQ(given.status, inside.status);
    EXPECT_EQ(given.err, inside.err);
    EXPECT_EQ(given.out, inside.out);
  }
}

// Given a folder, the viewer reads its archives there as if started in it, from wherever it
// was started: the font's failure names that folder, and a pack with the interface images
// runs until asked to end.
TEST_F(ViewerCommandLine, AFolderIsWhereTheArchivesAreRead) {
  REQUIRE_GL();
  std::string pack = folder + "/my pack";
  RunCommand("mkdir '" + pack + "'");
  ASSERT_TRUE(WriteFileBytes(pack + "/varoroz1.rar", {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00}));
  ASSERT_TRUE(CreateArchive(pack + "/iface.dat",
                            {{"loading.tga", TgaFromRgba(64, 64, DistinctPixels(64, 64))}}));
  Result result = Run("'" + pack + "'", true);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("zytpack: cannot start: \"font.tga\" could not be read from "
                            "\"iface.dat\" in " +
                            pack + " (see the extraction log "),
            std::string::npos)
      << result.err;

  if (!HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_TRUE(CreateArchive(pack + "/iface.dat",
                            {{"loading.tga", TgaFromRgba(64, 64, DistinctPixels(64, 64))},
                             {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))}}));
  result = Run("'" + pack + "' --display window", true,
               " & viewer=$!; timeout 60 xdotool search --sync --pid $viewer >/dev/null; "
               "kill -TERM $viewer; wait $viewer");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("cannot start"), std::string::npos) << result.err;
}

// The window carries the program's icon (the one drawn for the desktop entry, found beside
// the program as installed or in the build tree), which the desktop reads from the window.
// The window exists a moment before its icon is set: the property is read until it is there
// (for ten seconds at most).
TEST_F(ViewerCommandLine, TheWindowShowsTheInstalledIcon) {
  REQUIRE_GL();
  if (!HaveProgram("xdotool") || !HaveProgram("xprop")) {
    GTEST_SKIP() << "xdotool or xprop (x11-utils) is not installed";
  }
  std::string pack = folder + "/pack";
  RunCommand("mkdir '" + pack + "'");
  ASSERT_TRUE(WriteFileBytes(pack + "/varoroz1.rar", {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00}));
  ASSERT_TRUE(CreateArchive(pack + "/iface.dat",
                            {{"loading.tga", TgaFromRgba(64, 64, DistinctPixels(64, 64))},
                             {"font.tga", TgaFromRgba(128, 128, DistinctPixels(128, 128))}}));
  Result result = Run("'" + pack + "' --display window", true,
                      " & viewer=$!; window=$(timeout 60 xdotool search --sync --pid $viewer |"
                      " head -n 1); for i in $(seq 100); do"
                      " icon=$(xprop -id \"$window\" _NET_WM_ICON | head -n 2);"
                      " case \"$icon\" in *Icon*) break;; esac; sleep 0.1; done; echo \"$icon\";"
                      " kill -TERM $viewer; wait $viewer");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Icon (64 x 64)"), std::string::npos) << result.out;
}

}  // namespace

// An output of a scripted run (the WAV file, a screenshot) that is one of the run's inputs
// (either archive, the script), by any name or link, is refused before anything is opened:
// status 2, one line naming both, and every file as it was.
TEST_F(ViewerCommandLine, AnOutputThatIsAnInputIsRefusedAndNothingChanges) {
  const std::string pack = folder + "/pk";
  const std::string script = folder + "/s.txt";
  const std::string pngScript = folder + "/s.png";
  RunCommand("mkdir '" + pack + "'");
  const std::vector<unsigned char> iface = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00, 'i'};
  const std::vector<unsigned char> packBytes = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00, 'p'};
  ASSERT_TRUE(WriteFileBytes(pack + "/iface.dat", iface));
  ASSERT_TRUE(WriteFileBytes(pack + "/varoroz1.rar", packBytes));
  ASSERT_TRUE(WriteFileBytes(script, {'f', 'r', 'a', 'm', 'e', 's', ' ', '1', '\n'}));
  RunCommand("cd '" + folder + "' && ln -s pk/iface.dat face.png && ln pk/varoroz1.rar hard.wav" +
             " && ln -s pk/varoroz1.rar pk.png && ln -s s.txt s-link.wav");
  // Screenshots are named from the folder the viewer starts in, which is the root here.
  auto writeText = [](const std::string& path, const std::string& text) {
    return WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  };
  const std::string shotFace = folder + "/shot-face.txt";
  const std::string shotPack = folder + "/shot-pack.txt";
  ASSERT_TRUE(writeText(shotFace, "shot " + folder + "/face.png\n"));
  ASSERT_TRUE(writeText(shotPack, "frames 2\nshot " + folder + "/pk.png\n"));
  ASSERT_TRUE(writeText(pngScript, "shot " + pngScript + "\n"));
  struct Case {
    std::string script;
    std::string wav;     // empty: none
    std::string output;  // as the message names it
    std::string input;
  };
  const Case cases[] = {
      {script, pack + "/varoroz1.rar", pack + "/varoroz1.rar", pack + "/varoroz1.rar"},
      {script, pack + "/iface.dat", pack + "/iface.dat", pack + "/iface.dat"},
      {script, script, script, script},
      {script, folder + "/hard.wav", folder + "/hard.wav", pack + "/varoroz1.rar"},
      {script, folder + "/s-link.wav", folder + "/s-link.wav", script},
      {shotFace, "", folder + "/face.png", pack + "/iface.dat"},
      {shotPack, "", folder + "/pk.png", pack + "/varoroz1.rar"},
      {pngScript, "", pngScript, pngScript},
  };
  const std::vector<std::string> inputs = {
      pack + "/iface.dat", pack + "/varoroz1.rar", script, pngScript, shotFace, shotPack};
  std::vector<std::vector<unsigned char>> before;
  for (const std::string& input : inputs) before.push_back(ReadFileBytes(input));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::string wav = c.wav.empty() ? "" : " --wav '" + c.wav + "'";
    Result result = Run("--headless --script '" + c.script + "'" + wav + " '" + pack + "'");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zytpack: the output '" + c.output + "' is the input '" + c.input +
                              "': refusing to overwrite it\n");
    for (size_t i = 0; i < inputs.size(); ++i) {
      EXPECT_EQ(ReadFileBytes(inputs[i]), before[i]) << inputs[i] << " changed";
    }
  }
  std::string left;
  RunCommand("ls -a '" + folder + "' '" + pack + "' | grep -c zyt-", &left);
  EXPECT_EQ(left, "0\n") << "no temporary file is left behind";
}
