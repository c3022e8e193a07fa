// The extraction log: its format, its place and its safety.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "archive/extraction_log.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/paths.h"

namespace {

// The helpers point the log at their own file on first use; these tests then choose theirs.
void ChooseLog(const std::string& path) {
  UseTestLog();
  SetExtractionLogPath(path.c_str());
}

std::string ReadText(const std::string& path) {
  Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(ExtractionLog, FormatOfBannerAndEntries) {
  std::string log = MakeTempDir("log-format") + "/debug_unrar.txt";
  ChooseLog(log);
  Bytes archive = StoredArchive("a.txt", ToBytes("abc"));
  EXPECT_TRUE(ExtractFrom(archive, "a.txt", "secret-word").ok);
  EXPECT_FALSE(ExtractFrom(archive, "b.txt").ok);
  std::string text = ReadText(log);
  std::regex expected(
      "Debug log of Morvel's ZOREdadUvo\n~\\^~{28}\\^~\n"
      "\\(executable compiled on [A-Z][a-z]{2} [ 0-9]\\d \\d{4} at \\d\\d:\\d\\d:\\d\\d\\)\n\n"
      " [ \\d]{7}\\d ms \\(line \\d+ in vudeduve\\):\n {14}- Extracting >a.txt< from "
      ">[^<]*archive.rar<"
      " \\(password is >\\(set\\)<\\)\\.\\.\\.\n"
      " [ \\d]{7}\\d ms \\(line \\d+ in vudeduve\\):\n {14}- Extracted 3 Bytes\\.\n"
      " [ \\d]{7}\\d ms \\(line \\d+ in vudeduve\\):\n {14}- Extracting >b.txt< from >[^<]*< "
      "\\(password "
      "is"
      " >\\(null\\)<\\)\\.\\.\\.\n"
      " [ \\d]{7}\\d ms \\(line \\d+ in vudeduve\\):\n {14}- Error - couldn't extract >b.txt< and "
      "allocated"
      " 0 Bytes of unused memory!\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
  EXPECT_EQ(text.find("secret-word"), std::string::npos);
  struct stat info;
  ASSERT_EQ(stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ExtractionLog, MissingFolderNoFileAndNoRetry) {
  std::string dir = MakeTempDir("log-missing") + "/later";
  std::string log = dir + "/debug_unrar.txt";
  ChooseLog(log);
  Bytes archive = StoredArchive("a.txt", ToBytes("abc"));
  EXPECT_TRUE(ExtractFrom(archive, "a.txt").ok);
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(ExtractFrom(archive, "a.txt").ok);
  EXPECT_FALSE(std::filesystem::exists(log));
}

// A symbolic link at the log's place is not followed: neither at creation nor per entry.
TEST(ExtractionLog, SymbolicLinkIsNotFollowed) {
  std::string dir = MakeTempDir("log-link");
  std::string target = dir + "/target.txt";
  std::string log = dir + "/debug_unrar.txt";
  WriteFileBytes(target, ToBytes("keep me"));
  ASSERT_EQ(symlink(target.c_str(), log.c_str()), 0);
  ChooseLog(log);
  EXPECT_TRUE(ExtractFrom(StoredArchive("a.txt", ToBytes("abc")), "a.txt").ok);
  EXPECT_EQ(ReadText(target), "keep me");

  // Created safely first, then replaced by a link: the entries are dropped.
  std::filesystem::remove(log);
  ChooseLog(log);
  EXPECT_TRUE(ExtractFrom(StoredArchive("a.txt", ToBytes("abc")), "a.txt").ok);
  std::filesystem::remove(log);
  ASSERT_EQ(symlink(target.c_str(), log.c_str()), 0);
  EXPECT_TRUE(ExtractFrom(StoredArchive("a.txt", ToBytes("abc")), "a.txt").ok);
  EXPECT_EQ(ReadText(target), "keep me");
}

// The log's place: the user's runtime folder, else a private folder of the user's under the
// temporary folder, made mode 0700 on first use; a folder there that is not private is not
// used.
TEST(ExtractionLog, LivesInTheUsersOwnFolder) {
  std::string dir = MakeTempDir("log-place");
  std::string saved_runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  std::string saved_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";

  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  EXPECT_EQ(DefaultExtractionLogPath(), dir + "/debug_unrar.txt");

  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", dir.c_str(), 1);
  std::string folder = dir + "/zytpack-" + std::to_string(geteuid());
  EXPECT_EQ(DefaultExtractionLogPath(), folder + "/debug_unrar.txt");
  struct stat info;
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Opened up by someone: not private any more, so not used.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(DefaultExtractionLogPath(), "");
  // A symbolic link in its place is not followed.
  std::filesystem::remove(folder);
  std::filesystem::create_directories(dir + "/elsewhere");
  chmod((dir + "/elsewhere").c_str(), 0700);
  ASSERT_EQ(symlink((dir + "/elsewhere").c_str(), folder.c_str()), 0);
  EXPECT_EQ(DefaultExtractionLogPath(), "");

  if (saved_runtime.empty()) {
    unsetenv("XDG_RUNTIME_DIR");
  } else {
    setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  }
  if (saved_tmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", saved_tmp.c_str(), 1);
  }
}

// A log file that belongs to someone else is never written, not even truncated; extraction
// goes on. (Needs the right to give a file away: runs as root only.)
TEST(ExtractionLog, SomeoneElsesLogIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  std::string log = MakeTempDir("log-owner") + "/debug_unrar.txt";
  WriteFileBytes(log, ToBytes("not yours"));
  ASSERT_EQ(chown(log.c_str(), 65534, 65534), 0);
  ChooseLog(log);
  EXPECT_TRUE(ExtractFrom(StoredArchive("a.txt", ToBytes("abc")), "a.txt").ok);
  EXPECT_EQ(ReadText(log), "not yours");
}

}  // namespace
