// Extraction ahead on a worker thread: the same calls give the same blocks, results,
// messages, log text and first-bytes checks as the same calls extracted in place, on solid
// archives with damaged entries, a refused entry and a missing archive on the way; a request
// the plan did not foresee ends it and is extracted in place; stopping it half-way leaves no
// thread behind.
#include "archive/extract_ahead.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/reader_messages.h"
#include "archive/resume_point.h"
#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"

namespace {

// One call: ExtractFileChecked with a check that refuses entries starting with 'R' (a "refused
// size"), or ExtractFile when firstBytes is 0.
struct Call {
  std::string path;
  std::string entry;
  uint32_t firstBytes = 4;
};

struct Outcome {
  int32_t ok = 0;
  Bytes data;
  bool blockNull = true;
  std::vector<std::string> messages;
  ReadError error = ReadError::None;
  std::string log;
  std::vector<Bytes> shown;  // what the check was shown
  bool operator==(const Outcome&) const = default;
};

std::string ReadLog() {
  std::ifstream in(ExtractionLogPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WithoutTimes(const std::string& log) {
  static const std::regex time(R"(\n *[0-9]+ ms \()");
  return std::regex_replace("\n" + log, time, "\n(");
}

bool RefuseR(const uint8_t* bytes, uint32_t size) {
  return size == 0 || bytes[0] != 'R';
}

Outcome Make(const Call& call) {
  size_t before = ReadLog().size();
  Outcome o;
  FirstBytesCheck check = [&o](const uint8_t* bytes, uint32_t size) {
    o.shown.emplace_back(bytes, bytes + size);
    return RefuseR(bytes, size);
  };
  uint8_t* block = nullptr;
  uint32_t size = 0;
  o.ok = call.firstBytes == 0
             ? ExtractFile(&block, &size, call.entry.c_str(), call.path.c_str(), nullptr)
             : ExtractFileChecked(&block, &size, call.entry.c_str(), call.path.c_str(), nullptr,
                                  call.firstBytes, check);
  o.blockNull = block == nullptr;
  if (block != nullptr) o.data.assign(block, block + size);
  std::free(block);
  o.messages = ExtractionMessages();
  o.error = LastExtractionResult().error;
  o.log = WithoutTimes(ReadLog().substr(before));
  return o;
}

std::vector<AheadRequest> PlanOf(const std::vector<Call>& calls) {
  std::vector<AheadRequest> plan;
  for (const Call& call : calls) {
    plan.push_back({call.path, call.entry, call.firstBytes,
                    call.firstBytes > 0 ? FirstBytesCheck(RefuseR) : FirstBytesCheck()});
  }
  return plan;
}

std::vector<Outcome> RunAll(const std::vector<Call>& calls) {
  std::vector<Outcome> outcomes;
  for (const Call& call : calls) outcomes.push_back(Make(call));
  return outcomes;
}

Bytes Text(const std::string& seed, size_t size) {
  Bytes data;
  for (size_t i = 0; data.size() < size; ++i) {
    std::string line = seed + " line " + std::to_string(i * 7919 % 1000) + "\n";
    data.insert(data.end(), line.begin(), line.end());
  }
  data.resize(size);
  return data;
}

// A solid archive from the writer, and a copy of it cut short: its last entries damaged.
struct Archives {
  std::string solid, cut, missing;
};

const Archives& TestArchives() {
  static const Archives archives = [] {
    UseTestLog();
    rar_writer::ArchiveOptions options;
    options.solid = true;
    Bytes bytes = rar_writer::BuildArchive({{"a.txt", Text("alpha", 20000)},
                                            {"Refused.bin", Text("Refused", 3000)},
                                            {"b.txt", Text("alpha", 9000)},
                                            {"empty", {}},
                                            {"c.txt", Text("beta", 40000)},
                                            {"d.txt", Text("gamma", 30000)}},
                                           options);
    Archives made;
    made.solid = WriteTempArchive(bytes, "ahead-solid");
    bytes.resize(bytes.size() - bytes.size() / 5);
    made.cut = WriteTempArchive(bytes, "ahead-cut");
    made.missing = made.solid + ".missing";
    return made;
  }();
  return archives;
}

std::vector<Call> ViewerLikeCalls() {
  const Archives& a = TestArchives();
  return {{a.solid, "a.txt"},    {a.solid, "Refused.bin"}, {a.missing, "a.txt"},
          {a.solid, "b.txt", 0}, {a.cut, "a.txt"},         {a.solid, "empty"},
          {a.cut, "d.txt"},      {a.solid, "a.txt"},       {a.solid, "no such entry"},
          {a.solid, "c.txt"},    {a.cut, "c.txt", 0},      {a.solid, "d.txt"}};
}

size_t Threads() {
  size_t count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

TEST(ExtractAhead, GivesWhatExtractingInPlaceGives) {
  std::vector<Call> calls = ViewerLikeCalls();
  Make({TestArchives().missing, "opens the log"});
  ReleaseResumePoints();
  std::vector<Outcome> inPlace = RunAll(calls);
  ReleaseResumePoints();

  AheadCounts before = ExtractedAheadCounts();
  StartExtractingAhead(PlanOf(calls), 3);
  std::vector<Outcome> ahead = RunAll(calls);
  AheadCounts after = ExtractedAheadCounts();
  EXPECT_EQ(after.taken - before.taken, calls.size());
  EXPECT_EQ(after.missed, before.missed);
  EXPECT_FALSE(ExtractingAhead());  // the plan is done
  ReleaseResumePoints();

  ASSERT_EQ(ahead.size(), inPlace.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(calls[i].entry + " of " + calls[i].path);
    EXPECT_EQ(ahead[i].ok, inPlace[i].ok);
    EXPECT_EQ(ahead[i].data, inPlace[i].data);
    EXPECT_EQ(ahead[i].blockNull, inPlace[i].blockNull);
    EXPECT_EQ(ahead[i].messages, inPlace[i].messages);
    EXPECT_EQ(ahead[i].error, inPlace[i].error);
    EXPECT_EQ(ahead[i].log, inPlace[i].log);
    EXPECT_EQ(ahead[i].shown, inPlace[i].shown);
  }
  // The cases the calls were chosen for are there.
  EXPECT_EQ(inPlace[1].error, ReadError::FirstBytesRefused);
  EXPECT_EQ(inPlace[2].error, ReadError::CannotOpen);
  EXPECT_FALSE(inPlace[6].ok);
}

// The plan foresees other requests from the fifth on: the fifth and every later one are
// extracted in place, and all give what they give in place.
TEST(ExtractAhead, AnUnforeseenRequestEndsItAndIsExtractedInPlace) {
  std::vector<Call> calls = ViewerLikeCalls();
  Make({TestArchives().missing, "opens the log"});
  ReleaseResumePoints();
  std::vector<Outcome> inPlace = RunAll(calls);
  ReleaseResumePoints();

  std::vector<Call> foreseen = calls;
  foreseen[4].entry = "something else";
  AheadCounts before = ExtractedAheadCounts();
  StartExtractingAhead(PlanOf(foreseen), 2);
  std::vector<Outcome> ahead = RunAll(calls);
  AheadCounts after = ExtractedAheadCounts();
  EXPECT_EQ(after.taken - before.taken, 4u);
  EXPECT_EQ(after.missed - before.missed, 1u);
  EXPECT_FALSE(ExtractingAhead());
  ReleaseResumePoints();
  EXPECT_TRUE(ahead == inPlace);
}

// Stopped with entries extracted and not taken (start-up failing half-way): the worker ends,
// no thread is left, and what it extracted is released (the sanitizer build checks that).
TEST(ExtractAhead, StopsCleanlyHalfWay) {
  std::vector<Call> calls = ViewerLikeCalls();
  size_t threads = Threads();
  for (size_t taken : {0u, 1u, 5u}) {
    ReleaseResumePoints();
    StartExtractingAhead(PlanOf(calls), 4);
    EXPECT_TRUE(ExtractingAhead());
    for (size_t i = 0; i < taken; ++i) Make(calls[i]);
    StopExtractingAhead();
    EXPECT_FALSE(ExtractingAhead());
    EXPECT_EQ(Threads(), threads) << taken;
  }
  ReleaseResumePoints();
}

}  // namespace
