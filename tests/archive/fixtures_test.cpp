// The real archives in tests/fixtures/rar against the unar oracle, and the zyt commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/archive_scan.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/paths.h"

namespace {

struct FixtureCase {
  const char* file;
  // Null means that neither the reader nor unar is given a password.
  const char* password;
  size_t entries;  // entries the scan finds before the end or a sub-block
};

const FixtureCase FixtureCases[] = {
    {"Rar2.rar", nullptr, 5},
    {"rar2-unix-owner.rar", nullptr, 1},
    {"rar202-comment-nopsw.rar", nullptr, 2},
    {"rar202-comment-psw.rar", "password", 2},
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

// Every entry comes out byte-identical to what unar extracts (directories aside).
TEST_P(FixtureTest, ExtractsLikeUnar) {
  const FixtureCase& c = GetParam();
  std::string path = FixturePath(std::string("rar/") + c.file);
  ArchiveListing listing;
  ASSERT_TRUE(ListArchive(path.c_str(), &listing));
  std::vector<Bytes> ours;
  size_t entries = 0;
  for (const ListedBlock& block : listing.blocks) {
    // The listing can hold blocks of other types; 0x74 marks an entry, the type EntryBlockBytes
    // writes as well.
    if (block.block_type != 0x74) continue;
    entries++;
    Extraction x = ExtractPath(path, block.name, c.password);
    ASSERT_TRUE(x.ok) << block.name;
    EXPECT_EQ(x.data.size(), block.header.unpacked_size);
    // With all three bits of 0xE0 set the entry is a directory, which UnarFiles leaves out, so it
    // must not join the comparison: flags 0x80E0 are skipped, 0x8080 kept.
    if ((block.header.flags & 0xE0) != 0xE0) ours.push_back(x.data);
  }
  // Directories count here too. The check comes before the skip, so the reader is still tested on
  // a machine without unar.
  EXPECT_EQ(entries, c.entries);
  if (!HaveUnar()) GTEST_SKIP() << "unar not installed";
  std::vector<Bytes> theirs;
  for (auto& file : UnarFiles(path, c.password)) theirs.push_back(file.second);
  // Unar's files come in directory-iteration order, so both lists are sorted and only contents are
  // compared, not names. Two entries with equal bytes still have to appear twice.
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(ours, theirs);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::ValuesIn(FixtureCases),
                         [](const auto& testCase) {
                           // GoogleTest takes only letters, digits and underscores in these names
                           // and needs them unique: "Rar2.rar" becomes Rar2_rar. A new row must
                           // still differ from the others after the replacement.
                           std::string name = testCase.param.file;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                           return name;
                         });

TEST(Fixtures, EncipheredEntriesFailWithoutOrWithWrongPassword) {
  std::string path = FixturePath("rar/rar202-comment-psw.rar");
  // The cast gives both elements the type const char*; the loop could not deduce one type from a
  // bare nullptr beside a string literal.
  for (const char* password : {static_cast<const char*>(nullptr), "wrong"}) {
    Extraction x = ExtractPath(path, "FILE1.TXT", password);
    EXPECT_FALSE(x.ok);
    // ExtractPath starts with a non-null pointer, so this holds only if the reader itself cleared
    // it.
    EXPECT_TRUE(x.block_null);
    EXPECT_TRUE(x.Said("CRC32 error - file couldn't be decompressed correctly!"));
  }
  Extraction x = ExtractPath(path, "file2.txt", "password");
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, ToBytes("file2\r\n"));
}

// A file comment after the name: the data starts at the end of the header.
TEST(Fixtures, EntryWithCommentAfterName) {
  Extraction x = ExtractPath(FixturePath("rar/rar202-comment-nopsw.rar"), "FILE2.TXT");
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, ToBytes("file2\r\n"));
}

// The scan finds file.txt before it gets to the sub-block; a name that is not there makes it run
// on into the sub-block, where it stops with the message.
TEST(Fixtures, SubBlockStopsTheScan) {
  std::string path = FixturePath("rar/rar2-unix-owner.rar");
  EXPECT_TRUE(ExtractPath(path, "file.txt").ok);
  Extraction x = ExtractPath(path, "missing.txt");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Sorry, sub-headers not supported."));
}

// zyt list / extract / test.
TEST(ZytArchiveCommands, ListExtractTest) {
  std::string tool = ToolPath();
  std::string rar2 = FixturePath("rar/Rar2.rar");
  std::string psw = FixturePath("rar/rar202-comment-psw.rar");
  std::string out;
  ASSERT_EQ(RunCommand(tool + " list " + rar2, &out), 0);
  // The column widths are part of the match. 45056 is the unpacked size, which the extraction
  // below has to reproduce.
  EXPECT_NE(out.find("     45056      18349  0x35   20  CFB109C8  -"), std::string::npos) << out;
  EXPECT_NE(out.find("exe\\test.exe"), std::string::npos);
  out.clear();
  ASSERT_EQ(RunCommand(tool + " list " + psw, &out), 0);
  EXPECT_NE(out.find("enciphered"), std::string::npos);
  out.clear();
  ASSERT_EQ(RunCommand(tool + " list " + FixturePath("rar/rar2-unix-owner.rar"), &out), 0);
  EXPECT_NE(out.find("sub-block"), std::string::npos);

  // extract: to a file, to standard output, and the reader's own failure messages.
  std::string dir = MakeTempDir("zyt-extract");
  // The entry is listed as exe\test.exe, so this also checks that the lookup ignores case and
  // takes a slash for a backslash.
  EXPECT_EQ(RunCommand(tool + " extract " + rar2 + " exe/TEST.EXE -o " + dir + "/t.exe"), 0);
  EXPECT_EQ(ReadFileBytes(dir + "/t.exe").size(), 45056u);
  out.clear();
  EXPECT_EQ(RunCommand(tool + " extract " + psw + " FILE1.TXT -p password", &out), 0);
  EXPECT_EQ(out, "file1\r\n");
  out.clear();
  // The redirection brings the error message into out. A failed extraction exits with 1, a command
  // line without an entry name (below) with 2.
  EXPECT_EQ(RunCommand(tool + " extract " + psw + " FILE1.TXT 2>&1", &out), 1);
  EXPECT_NE(out.find("'FILE1.TXT' in '" + psw + "' is enciphered: give the password with -p"),
            std::string::npos)
      << out;
  out.clear();
  EXPECT_EQ(RunCommand(tool + " extract " + rar2 + " nothere.txt 2>&1", &out), 1);
  EXPECT_NE(out.find("no entry 'nothere.txt' in '" + rar2 + "'"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(RunCommand(tool + " extract " + dir + "/none.rar x 2>&1", &out), 1);
  EXPECT_NE(out.find("zyt: cannot open '" + dir + "/none.rar': No such file or directory"),
            std::string::npos)
      << out;
  EXPECT_EQ(RunCommand(tool + " extract " + rar2 + " 2>/dev/null"), 2);

  // test: one line per entry and a summary, non-zero exit when any fails.
  out.clear();
  EXPECT_EQ(RunCommand(tool + " test " + rar2, &out), 0);
  // Five entry lines and the summary make six.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
  EXPECT_NE(out.find(": 5 entries OK\n"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(tool + " test " + psw + " -p password >/dev/null"), 0);
  out.clear();
  // Standard error is dropped, so the failed line has to come on standard output.
  EXPECT_EQ(RunCommand(tool + " test " + psw + " 2>/dev/null", &out), 1);
  EXPECT_NE(out.find("failed  FILE1.TXT"), std::string::npos);
}

// The tool writes the reader's log only where --log says, readable by its owner only, and
// leaves the viewer's log alone.
TEST(ZytArchiveCommands, LogWhereAsked) {
  std::string dir = MakeTempDir("zyt-log");
  std::string log = dir + "/asked.txt";
  // Both variables behind the default log path point into dir, so a log written to the default
  // place would turn up as dir/debug_unrar.txt, which the last check rules out.
  ASSERT_EQ(RunCommand("XDG_RUNTIME_DIR='" + dir + "' TMPDIR='" + dir + "' " + ToolPath() +
                       " extract " + FixturePath("rar/Rar2.rar") + " exe/test.exe -o /dev/null" +
                       " --log '" + log + "'"),
            0);
  Bytes bytes = ReadFileBytes(log);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("- Extracted 45056 Bytes."), std::string::npos) << text;
  std::string mode;
  RunCommand("stat -c %a '" + log + "'", &mode);
  EXPECT_EQ(mode, "600\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/debug_unrar.txt"));
}

}  // namespace
