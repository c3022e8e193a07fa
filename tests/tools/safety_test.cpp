// What zyt never does to a user's files, and what it says: an output that is an input is
// refused, inputs are checked before an output is created, an output replaces its target
// only when complete, "-" is standard output, every write to standard output is checked,
// entry names that could escape or collide are refused, and every message names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/archive_maker.h"
#include "tests/support/modules.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

std::string Quote(const std::string& text) {
  return "'" + text + "'";
}

struct Outcome {
  int status;
  std::string output;  // stdout and stderr
};

Outcome Zyt(const std::string& arguments) {
  Outcome o;
  o.status = RunCommand(ToolPath() + " " + arguments + " 2>&1", &o.output);
  return o;
}

// The names and contents of every file in dir.
std::vector<std::pair<std::string, Bytes>> Snapshot(const std::string& dir) {
  std::vector<std::pair<std::string, Bytes>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path().string()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

Bytes SmallTga() {
  TgaShape shape;
  shape.depth = 24;
  shape.width = 2;
  shape.height = 1;
  return MakeTga(shape, {1, 2, 3, 4, 5, 6});
}

class SafetyTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir(std::string("safety-") +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
    archive_ = dir_ + "/a.rar";
    ASSERT_TRUE(CreateArchive(archive_, {{"pic.tga", SmallTga()}, {"x.txt", {'x', 'y'}}}));
    ASSERT_TRUE(WriteFileBytes(dir_ + "/keep.bin", {'k', 'e', 'e', 'p'}));
    ASSERT_TRUE(WriteFileBytes(dir_ + "/pic.tga", SmallTga()));
    std::filesystem::copy_file(SorcererIt, dir_ + "/song.it");
  }
  std::string dir_;
  std::string archive_;
};

// Each command given one of its inputs as its output refuses before writing anything, and
// every file stays as it was (also through a second name, a hard link).
TEST_F(SafetyTest, OutputThatIsAnInputIsRefused) {
  ASSERT_EQ(link(archive_.c_str(), (dir_ + "/link.rar").c_str()), 0);
  ASSERT_EQ(link(archive_.c_str(), (dir_ + "/alias.png").c_str()), 0);
  ASSERT_TRUE(WriteFileBytes(dir_ + "/img.png", SmallTga()));
  const std::string cases[] = {
      "extract $D/a.rar x.txt -o $D/a.rar",
      "extract $D/a.rar x.txt -o $D/link.rar",
      "tga $D/img.png -o $D/img.png",
      "tga $D/a.rar:pic.tga -o $D/alias.png",
      "music $D/song.it --seconds 1 --wav $D/song.it",
      "create $D/a.rar --method store x=$D/link.rar",
      "extract $D/a.rar x.txt -o $D/out.bin --log $D/a.rar",
  };
  auto before = Snapshot(dir_);
  for (std::string arguments : cases) {
    for (size_t at; (at = arguments.find("$D")) != std::string::npos;)
      arguments.replace(at, 2, dir_);
    SCOPED_TRACE(arguments);
    Outcome o = Zyt(arguments);
    EXPECT_NE(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("refusing to overwrite"), std::string::npos) << o.output;
    EXPECT_EQ(Snapshot(dir_), before);
  }
}

// A missing or bad input is found before an output exists: an existing output stays as it
// was, and no new or temporary file appears.
TEST_F(SafetyTest, InputsAreCheckedBeforeOutputs) {
  ASSERT_TRUE(WriteFileBytes(dir_ + "/junk.it", Bytes(3000, 0x11)));
  const std::string cases[] = {
      "music $D/missing.it --seconds 1 --wav $D/keep.bin",
      "music $D/song.it $D/junk.it --seconds 1 --wav $D/keep.bin",
      "extract $D/missing.rar x.txt -o $D/keep.bin",
      "extract $D/a.rar missing.txt -o $D/keep.bin",
      "tga $D/missing.tga -o $D/keep.bin.png",
      "tga $D/a.rar:x.txt -o $D/keep.png",
      "create $D/keep.bin a=$D/missing.txt",
      "create $D/new.rar a=$D/pic.tga A=$D/pic.tga",
  };
  auto before = Snapshot(dir_);
  for (std::string arguments : cases) {
    for (size_t at; (at = arguments.find("$D")) != std::string::npos;)
      arguments.replace(at, 2, dir_);
    SCOPED_TRACE(arguments);
    Outcome o = Zyt(arguments);
    EXPECT_NE(o.status, 0) << o.output;
    EXPECT_EQ(Snapshot(dir_), before);
  }
}

// A WAV file's sizes are 32-bit: a rendering past 4 GiB is refused up front, naming the limit.
TEST_F(SafetyTest, WavPastFourGibIsRefusedUpFront) {
  auto before = Snapshot(dir_);
  Outcome o = Zyt("music " + Quote(dir_ + "/song.it") + " --seconds 25000 --wav " +
                  Quote(dir_ + "/keep.bin"));
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("4 GiB"), std::string::npos) << o.output;
  EXPECT_EQ(Snapshot(dir_), before);
}

// A write that fails (a full device) fails the command and leaves no file behind; an
// existing target stays as it was.
TEST_F(SafetyTest, FailedWritesFail) {
  const struct {
    std::string arguments;
    std::string output;  // where standard output goes
  } cases[] = {
      {"list $D/a.rar", ">/dev/full"},
      {"test $D/a.rar", ">/dev/full"},
      {"--help", ">/dev/full"},
      {"--version", ">/dev/full"},
      {"extract --help", ">/dev/full"},
      {"extract $D/a.rar x.txt", ">/dev/full"},
      {"extract $D/a.rar x.txt -o -", ">/dev/full"},
      {"extract $D/a.rar x.txt -o /dev/full", ">/dev/null"},
      {"tga $D/pic.tga -o -", ">/dev/full"},
      {"music $D/song.it --seconds 1 --wav /dev/full", ">/dev/null"},
  };
  auto before = Snapshot(dir_);
  for (const auto& c : cases) {
    std::string arguments = c.arguments;
    for (size_t at; (at = arguments.find("$D")) != std::string::npos;)
      arguments.replace(at, 2, dir_);
    SCOPED_TRACE(arguments);
    std::string output;
    int status = RunCommand(ToolPath() + " " + arguments + " 2>&1 " + c.output, &output);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("zyt: cannot write"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line per failure";
    EXPECT_EQ(Snapshot(dir_), before);
  }
}

// An entry's bytes are not poured onto a terminal: extract without -o refuses one, as gzip
// does, and -o - writes there all the same. (script(1) gives the command a terminal.)
TEST_F(SafetyTest, ExtractRefusesATerminalUnlessAskedWithDash) {
  if (!HaveProgram("script")) GTEST_SKIP() << "script (util-linux) is not installed";
  auto onTerminal = [&](const std::string& arguments, std::string* said) {
    return RunCommand("script -qec " + Quote(ToolPath() + " " + arguments) + " /dev/null", said);
  };
  std::string said;
  EXPECT_EQ(onTerminal("extract " + archive_ + " x.txt", &said), 1);
  EXPECT_EQ(said,
            "zyt: refusing to write the entry to a terminal: give -o FILE, or -o - to write it "
            "anyway\r\n");
  std::string written;
  EXPECT_EQ(onTerminal("extract " + archive_ + " x.txt -o -", &written), 0);
  EXPECT_EQ(written, "xy");
  // Not a terminal: standard output takes the bytes as before.
  std::string piped;
  EXPECT_EQ(RunCommand(ToolPath() + " extract " + archive_ + " x.txt | cat", &piped), 0);
  EXPECT_EQ(piped, "xy");
}

// "-o -" is standard output; no file named "-" appears.
TEST_F(SafetyTest, DashIsStandardOutput) {
  std::string out;
  ASSERT_EQ(
      RunCommand("cd " + Quote(dir_) + " && " + ToolPath() + " extract a.rar x.txt -o -", &out), 0);
  EXPECT_EQ(out, "xy");
  out.clear();
  ASSERT_EQ(RunCommand("cd " + Quote(dir_) + " && " + ToolPath() +
                           " tga pic.tga -o - 2>/dev/null | head -c 8 | od -An -tx1",
                       &out),
            0);
  EXPECT_NE(out.find("89 50 4e 47"), std::string::npos) << out;  // a PNG signature
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/-"));
}

// A successful output replaces an existing target, keeps its mode and leaves no temporary
// file beside it.
TEST_F(SafetyTest, CompleteOutputReplacesTheTarget) {
  ASSERT_EQ(chmod((dir_ + "/keep.bin").c_str(), 0600), 0);
  Outcome o = Zyt("extract " + Quote(archive_) + " x.txt -o " + Quote(dir_ + "/keep.bin"));
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(ReadFileBytes(dir_ + "/keep.bin"), Bytes({'x', 'y'}));
  struct stat info;
  ASSERT_EQ(stat((dir_ + "/keep.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const auto& [name, bytes] : Snapshot(dir_)) EXPECT_EQ(name.find(".zyt-"), std::string::npos);
}

// Entry names that could reach outside the folder they are extracted into, or that the
// reader would take for one entry, are refused; so is an archive name holding "=".
TEST_F(SafetyTest, UnsafeOrCollidingNamesAreRefused) {
  const std::string pic = dir_ + "/pic.tga";
  const struct {
    std::string names;  // NAME=... pairs, each given pic.tga
    const char* said;
  } cases[] = {
      {"/abs.tga", "absolute"},
      {"\\\\abs.tga", "absolute"},
      {"C:\\\\x.tga", "drive letter"},
      {"c:x.tga", "drive letter"},
      {"..\\\\x.tga", "'..'"},
      {"a/../../x.tga", "'..'"},
      {"a\\\\..", "'..'"},
      {"a.tga A.TGA", "same to the reader"},
      {"dir/x.tga DIR\\\\X.tga", "same to the reader"},
      {"a_b.tga a/b.tga", "same to the reader"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    std::string arguments = "create " + Quote(dir_ + "/names.rar");
    std::string names = c.names;
    for (size_t start = 0; start <= names.size();) {
      size_t end = names.find(' ', start);
      if (end == std::string::npos) end = names.size();
      arguments += " \"" + names.substr(start, end - start) + "=" + pic + "\"";
      start = end + 1;
    }
    Outcome o = Zyt(arguments);
    EXPECT_NE(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/names.rar"));
  }
  Outcome o = Zyt("create " + Quote("a=" + pic) + " " + Quote("b=" + pic));
  EXPECT_EQ(o.status, 2) << o.output;
  EXPECT_NE(o.output.find("forgotten"), std::string::npos) << o.output;
  EXPECT_FALSE(std::filesystem::exists("a=" + pic));
}

// A forward slash in a name is stored as a backslash.
TEST_F(SafetyTest, NamesAreStoredWithBackslashes) {
  ASSERT_EQ(Zyt("create " + Quote(dir_ + "/s.rar") + " " + Quote("dir/x.tga=" + dir_ + "/pic.tga"))
                .status,
            0);
  Bytes archive = ReadFileBytes(dir_ + "/s.rar");
  std::string text(archive.begin(), archive.end());
  EXPECT_NE(text.find("dir\\x.tga"), std::string::npos);
  EXPECT_EQ(text.find("dir/x.tga"), std::string::npos);
}

// Messages name the file and the reason; the password's absence and a wrong one are told
// apart; damaged data names the entry; every command answers --help; an unknown option
// names itself.
TEST_F(SafetyTest, ClearWords) {
  const std::string psw = FixturePath("rar/rar202-comment-psw.rar");
  Bytes damaged = ReadFileBytes(archive_);
  damaged[damaged.size() - 7 - 1] ^= 0xFF;  // the last data byte of x.txt, before the end block
  ASSERT_TRUE(WriteFileBytes(dir_ + "/damaged.rar", damaged));
  // pic.tga, the first entry (stored), claims almost 4 GiB: the unpacked size after the
  // 7-byte marker, the 13-byte archive header and 11 bytes of its block header.
  Bytes claiming = ReadFileBytes(archive_);
  for (int i = 0; i < 4; ++i) claiming[7 + 13 + 11 + i] = i == 0 ? 0xF0 : 0xFF;
  ASSERT_TRUE(WriteFileBytes(dir_ + "/claiming.rar", claiming));
  const struct {
    std::string arguments;
    int status;
    std::string said;
  } cases[] = {
      {"extract " + dir_ + "/none.rar x", 1,
       "zyt: cannot open '" + dir_ + "/none.rar': No such file or directory"},
      {"test " + dir_ + "/none.rar", 1,
       "zyt: cannot open '" + dir_ + "/none.rar': No such file or directory"},
      {"list " + dir_ + "/none.rar", 1, "No such file or directory"},
      {"extract " + psw + " FILE1.TXT", 1, "is enciphered: give the password with -p"},
      {"extract " + psw + " FILE1.TXT -p wrong", 1, "wrong password or damaged data"},
      {"extract " + psw + " FILE1.TXT --password wrong", 1, "wrong password or damaged data"},
      {"extract " + psw + " FILE1.TXT --password=password -o -", 0, "file1"},
      {"test " + psw + " --password password", 0, "OK      FILE1.TXT"},
      {"test " + psw + " -p wrong", 1, "wrong password or damaged data"},
      {"extract " + dir_ + "/damaged.rar x.txt", 1, "'x.txt' in '" + dir_ + "/damaged.rar'"},
      {"extract " + dir_ + "/claiming.rar pic.tga", 1,
       "'pic.tga' in '" + dir_ +
           "/claiming.rar' is damaged: it claims more bytes than its "
           "packed data can hold"},
      {"extract " + dir_ + "/a.rar nothere", 1, "no entry 'nothere'"},
      {"extract " + dir_ + "/a.rar x.txt --frob", 2, "unknown option '--frob'"},
      {"tga " + dir_ + "/pic.tga -o x.png -q", 2, "unknown option '-q'"},
      {"music --loud", 2, "unknown option '--loud'"},
      {"create --frob", 2, "unknown option '--frob'"},
      {"extract --help", 0, "usage: zyt extract ARCHIVE ENTRY"},
      {"create --help", 0, "usage: zyt create ARCHIVE"},
      {"music --help", 0, "usage: zyt music FILE..."},
      {"tga --help", 0, "usage: zyt tga SOURCE"},
      {"list -h", 0, "usage: zyt list ARCHIVE"},
      {"test --help", 0, "-p PASSWORD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome o = Zyt(c.arguments);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
  }
}

// zyt leaves the viewer's log alone and writes one only where --log says.
TEST_F(SafetyTest, LogOnlyWhenAsked) {
  std::string runtime = dir_ + "/runtime";
  std::filesystem::create_directories(runtime);
  ASSERT_TRUE(WriteFileBytes(runtime + "/debug_unrar.txt", {'v', 'i', 'e', 'w'}));
  std::string env = "XDG_RUNTIME_DIR=" + Quote(runtime) + " TMPDIR=" + Quote(runtime) + " ";
  ASSERT_EQ(RunCommand(env + ToolPath() + " extract " + Quote(archive_) + " x.txt >/dev/null"), 0);
  EXPECT_EQ(ReadFileBytes(runtime + "/debug_unrar.txt"), Bytes({'v', 'i', 'e', 'w'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(runtime),
                          std::filesystem::directory_iterator()),
            1);

  std::string log = dir_ + "/my.log";
  ASSERT_EQ(RunCommand(env + ToolPath() + " extract " + Quote(archive_) + " x.txt --log " +
                       Quote(log) + " >/dev/null"),
            0);
  Bytes bytes = ReadFileBytes(log);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("- Extracted 2 Bytes."), std::string::npos) << text;
  EXPECT_EQ(ReadFileBytes(runtime + "/debug_unrar.txt"), Bytes({'v', 'i', 'e', 'w'}));
}

}  // namespace
