// Going on from where the last extraction from an archive stopped: every sequence of calls
// gives the same results, bytes and log lines as the same calls each walking from the first
// block, and a walk starts over when it has to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/extraction_log.h"
#include "archive/resume_point.h"
#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/log_text.h"
#include "tests/support/paths.h"

namespace {

// One call: the entry, and the password (null for none).
struct Call {
  std::string entry;
  const char* password = nullptr;
};

// What a call gave, with the log lines it wrote (their millisecond counts left out).
struct Outcome {
  Extraction x;
  std::string log;
  bool resumed = false;
};

std::string ReadLog() {
  return ReadExtractionLog(ExtractionLogPath());
}

// The log opens (and writes its banner) at the first extraction of the process.
void OpenLog() {
  static bool done = false;
  if (done) return;
  done = true;
  ExtractPath("no such archive", "none");
}

Outcome Run(const std::string& path, const Call& call) {
  OpenLog();
  size_t before = ReadLog().size();
  Outcome o;
  o.x = ExtractPath(path, call.entry, call.password);
  o.log = WithoutLogTimes(ReadLog().substr(before));
  o.resumed = LastWalkResumed();
  return o;
}

// The calls in turn as the viewer makes them (kept points between calls), and each from a
// fresh start; the two must agree in everything. Returns how many calls went on from a kept
// point.
int ExpectSameAsFresh(const std::vector<std::pair<std::string, Call>>& calls,
                      const std::string& what) {
  std::vector<Outcome> fresh;
  for (const auto& [path, call] : calls) {
    ReleaseResumePoints();
    fresh.push_back(Run(path, call));
    EXPECT_FALSE(fresh.back().resumed);
  }
  ReleaseResumePoints();
  int resumed = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    Outcome kept = Run(calls[i].first, calls[i].second);
    std::string where = what + ", call " + std::to_string(i) + " (" + calls[i].second.entry + ")";
    EXPECT_EQ(kept.x.ok, fresh[i].x.ok) << where;
    EXPECT_EQ(kept.x.data, fresh[i].x.data) << where;
    EXPECT_EQ(kept.x.messages, fresh[i].x.messages) << where;
    EXPECT_EQ(kept.log, fresh[i].log) << where;
    resumed += kept.resumed ? 1 : 0;
  }
  ReleaseResumePoints();
  return resumed;
}

std::vector<std::pair<std::string, Call>> On(const std::string& path,
                                             const std::vector<std::string>& names,
                                             const char* password = nullptr) {
  std::vector<std::pair<std::string, Call>> calls;
  for (const std::string& name : names) calls.push_back({path, Call{name, password}});
  return calls;
}

// 8-bit samples of a slow wave, which the writer packs in the audio mode.
Bytes Samples(size_t size) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(128 + (i * 3 % 200) / 4);
  return data;
}

// A solid archive from the archive writer: LZ and audio entries, an empty one, and text that
// repeats across entries, so later entries reach back into earlier ones.
std::vector<rar_writer::ArchiveEntry> MixedEntries() {
  return {{"a.txt", TextLines("alpha", 20000)},
          {"music\\b.raw", Samples(30000)},
          {"empty", {}},
          {"c.txt", TextLines("alpha", 9000)},
          {"pictures\\d.bin", Samples(5000)},
          {"e.txt", TextLines("beta", 40000)}};
}

std::vector<std::string> Names(const std::vector<rar_writer::ArchiveEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

std::string WriteArchive(const std::vector<rar_writer::ArchiveEntry>& entries, bool solid,
                         const std::string& tag, const std::string& password = "") {
  rar_writer::ArchiveOptions options;
  options.solid = solid;
  options.password = password;
  return WriteTempArchive(rar_writer::BuildArchive(entries, options), tag);
}

// A hand-made solid stream whose entries on the way are stored, empty, with a broken header
// CRC (a logged warning), and with a wrong data CRC; every packed entry reaches back into
// the one before.
Bytes UnusualSolidArchive() {
  StreamWriter a;
  a.LzTables();
  a.Literals("first entry of the stream; ");
  Bytes first = ToBytes("first entry of the stream; ");
  StreamWriter b;
  b.Literals("then ");
  b.Match(6, 32);  // "first " from the first entry
  Bytes second = ToBytes("then first ");
  StreamWriter c;
  c.Match(5, 11);  // "then " from the second entry
  c.Literals("again");
  Bytes third = ToBytes("then again");
  StreamWriter d;
  d.Match(4, 5);                  // "agai" from the third entry
  Bytes wrong = ToBytes("agaX");  // the data CRC of other bytes: the entry fails its check
  StreamWriter e;
  e.Literals("last");
  Bytes stored = ToBytes("stored bytes, outside the stream");

  EntrySpec broken("broken-header.txt", c.Finish(), third, 0x33, 20, 0x8010);
  broken.break_header_crc = true;
  return ArchiveBytes(
      {EntryBlockBytes({"first.txt", a.Finish(), first}),
       EntryBlockBytes({"stored.txt", stored, stored, 0x30, 20, 0x8010}),
       EntryBlockBytes({"empty.txt", {}, {}, 0x30, 20, 0x8010}),
       EntryBlockBytes({"second.txt", b.Finish(), second, 0x33, 20, 0x8010}),
       EntryBlockBytes(broken),
       EntryBlockBytes({"crc-fails.txt", d.Finish(), wrong, 0x33, 20, 0x8010}),
       EntryBlockBytes({"packed-empty.txt", {}, {}, 0x33, 20, 0x8010}),
       EntryBlockBytes({"last.txt", e.Finish(), ToBytes("last"), 0x33, 20, 0x8010})},
      true);
}

const std::vector<std::string> UnusualNames = {
    "first.txt",         "stored.txt",    "empty.txt",        "second.txt",
    "broken-header.txt", "crc-fails.txt", "packed-empty.txt", "last.txt"};

// Orders of the entries to ask for: in archive order, backwards, skipping, repeating.
std::vector<std::vector<std::string>> Orders(const std::vector<std::string>& names) {
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  std::vector<std::string> skipping, repeating;
  for (size_t i = 0; i < names.size(); i += 2) skipping.push_back(names[i]);
  for (size_t i = 1; i < names.size(); i += 2) skipping.push_back(names[i]);
  for (const std::string& name : names) {
    repeating.push_back(name);
    repeating.push_back(name);
  }
  return {names, reversed, skipping, repeating};
}

TEST(ResumeWalk, EveryOrderGivesWhatAFreshWalkGives) {
  struct Case {
    const char* what;
    std::string path;
    std::vector<std::string> names;
    const char* password;
  } cases[] = {
      {"solid", WriteArchive(MixedEntries(), true, "resume-solid"), Names(MixedEntries()), nullptr},
      {"not solid", WriteArchive(MixedEntries(), false, "resume-plain"), Names(MixedEntries()),
       nullptr},
      {"solid, enciphered", WriteArchive(MixedEntries(), true, "resume-cipher", "secret"),
       Names(MixedEntries()), "secret"},
      {"stored, empty, broken header, failing CRC on the way",
       WriteTempArchive(UnusualSolidArchive(), "resume-unusual"), UnusualNames, nullptr},
  };
  for (const Case& c : cases) {
    for (const auto& order : Orders(c.names)) {
      ExpectSameAsFresh(On(c.path, order, c.password), c.what);
    }
    // In archive order every call after the first goes on from the one before, except the
    // call after a failure.
    int failures = 0;
    for (const std::string& name : c.names) failures += name == "crc-fails.txt" ? 1 : 0;
    EXPECT_EQ(ExpectSameAsFresh(On(c.path, c.names, c.password), c.what),
              static_cast<int>(c.names.size()) - 1 - failures)
        << c.what;
  }
}

TEST(ResumeWalk, InOrderGivesTheEntriesBytes) {
  std::vector<rar_writer::ArchiveEntry> entries = MixedEntries();
  std::string path = WriteArchive(entries, true, "resume-bytes");
  ReleaseResumePoints();
  for (const auto& entry : entries) {
    Extraction x = ExtractPath(path, entry.name);
    ASSERT_TRUE(x.ok) << entry.name;
    EXPECT_EQ(x.data, entry.data) << entry.name;
  }
  ReleaseResumePoints();
}

// The viewer alternates between its two archives: each keeps its own point.
TEST(ResumeWalk, AnotherArchiveInBetween) {
  std::vector<rar_writer::ArchiveEntry> entries = MixedEntries();
  std::string solid = WriteArchive(entries, true, "resume-a");
  std::string plain = WriteArchive(entries, false, "resume-b");
  std::vector<std::pair<std::string, Call>> calls;
  for (const auto& entry : entries) {
    calls.push_back({solid, Call{entry.name}});
    calls.push_back({plain, Call{entry.name}});
  }
  EXPECT_EQ(ExpectSameAsFresh(calls, "alternating"), static_cast<int>(calls.size()) - 2);
}

// A password that differs from the one the kept point was decoded with starts over, and so
// does the call after the failure it brings.
TEST(ResumeWalk, OtherPasswordStartsOver) {
  std::vector<rar_writer::ArchiveEntry> entries = MixedEntries();
  std::string path = WriteArchive(entries, true, "resume-password", "secret");
  std::vector<std::pair<std::string, Call>> calls = {
      {path, Call{entries[0].name, "secret"}}, {path, Call{entries[1].name, "wrong"}},
      {path, Call{entries[3].name, "secret"}}, {path, Call{entries[4].name, nullptr}},
      {path, Call{entries[5].name, "secret"}},
  };
  EXPECT_EQ(ExpectSameAsFresh(calls, "passwords"), 0);
}

// Two archives of the same size and headers whose first entries differ in one byte, which the
// second entry copies: a kept point of the first must not serve the second.
TEST(ResumeWalk, ReplacedFileStartsOver) {
  auto make = [](char letter) {
    StreamWriter a;
    a.LzTables();
    std::string text = std::string("the letter ") + letter;
    a.Literals(text);
    StreamWriter b;
    b.Match(8, 8);  // "letter X" from the first entry
    return ArchiveBytes(
        {EntryBlockBytes({"one", a.Finish(), ToBytes(text)}),
         EntryBlockBytes({"two", b.Finish(), ToBytes(text.substr(4)), 0x33, 20, 0x8010})},
        true);
  };
  Bytes x_archive = make('X');
  Bytes y_archive = make('Y');
  ASSERT_EQ(x_archive.size(), y_archive.size());

  struct Replacement {
    const char* what;
    bool in_place;  // rewritten in place (same inode), or a new file renamed over it
  } replacements[] = {{"rewritten in place", true}, {"renamed over", false}};
  for (const Replacement& r : replacements) {
    std::string path = WriteTempArchive(x_archive, "resume-replaced");
    ReleaseResumePoints();
    ASSERT_TRUE(ExtractPath(path, "one").ok);
    if (r.in_place) {
      WriteFileBytes(path, y_archive);
    } else {
      WriteFileBytes(path + ".new", y_archive);
      std::filesystem::rename(path + ".new", path);
    }
    Extraction two = ExtractPath(path, "two");
    EXPECT_FALSE(LastWalkResumed()) << r.what;
    EXPECT_TRUE(two.ok) << r.what;
    EXPECT_EQ(two.data, ToBytes("letter Y")) << r.what;
  }
  ReleaseResumePoints();
}

// Other entries and other archives keep a point each, up to the limit; the oldest goes first.
TEST(ResumeWalk, KeptPointsAreLimited) {
  std::vector<rar_writer::ArchiveEntry> entries = MixedEntries();
  std::vector<std::string> paths;
  for (size_t i = 0; i <= MaxResumePoints; ++i) {
    paths.push_back(WriteArchive(entries, true, "resume-limit" + std::to_string(i)));
  }
  ReleaseResumePoints();
  for (const std::string& path : paths) ASSERT_TRUE(ExtractPath(path, entries[0].name).ok);
  ASSERT_TRUE(ExtractPath(paths.back(), entries[1].name).ok);
  EXPECT_TRUE(LastWalkResumed());
  ASSERT_TRUE(ExtractPath(paths.front(), entries[1].name).ok);
  EXPECT_FALSE(LastWalkResumed());  // dropped when the last archive came in
  ReleaseResumePoints();
}

}  // namespace
