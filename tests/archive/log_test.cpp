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

}  // namespace
