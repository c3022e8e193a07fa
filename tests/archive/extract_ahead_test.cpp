// Extraction ahead on a worker thread: the same calls give the same blocks, results,
// messages, log text and first-bytes checks as the same calls extracted in place, on solid
// archives with damaged entries, a refused entry and a missing archive on the way; a request
// the plan did not foresee ends it and is extracted in place; stopping it half-way leaves no
// thread behind.
#include "archive/extract_ahead.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/reader_messages.h"
#include "archive/resume_point.h"
#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/log_text.h"
#include "tests/support/paths.h"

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
  return ReadExtractionLog(ExtractionLogPath());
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
  o.log = WithoutLogTimes(ReadLog().substr(before));
  return o;
}

std::vector<AheadRequest> PlanOf(const std::vector<Call>& calls) {
  std::vector<AheadRequest> plan;
  for (const Call& call : calls) {
    plan.push_back({call.path,
                    call.entry,
                    call.firstBytes,
                    call.firstBytes > 0 ? FirstBytesCheck(RefuseR) : FirstBytesCheck(),
                    {}});
  }
  return plan;
}

std::vector<Outcome> RunAll(const std::vector<Call>& calls) {
  std::vector<Outcome> outcomes;
  for (const Call& call : calls) outcomes.push_back(Make(call));
  return outcomes;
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
    Bytes bytes = rar_writer::BuildArchive({{"a.txt", TextLines("alpha", 20000)},
                                            {"Refused.bin", TextLines("Refused", 3000)},
                                            {"b.txt", TextLines("alpha", 9000)},
                                            {"empty", {}},
                                            {"c.txt", TextLines("beta", 40000)},
                                            {"d.txt", TextLines("gamma", 30000)}},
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
  StartExtractingAhead(PlanOf(calls), 50000);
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
  StartExtractingAhead(PlanOf(foreseen), 1);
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
    StartExtractingAhead(PlanOf(calls), 1 << 20);
    EXPECT_TRUE(ExtractingAhead());
    for (size_t i = 0; i < taken; ++i) Make(calls[i]);
    StopExtractingAhead();
    EXPECT_FALSE(ExtractingAhead());
    EXPECT_EQ(Threads(), threads) << taken;
  }
  ReleaseResumePoints();
}

// The log is opened where an extraction in place would open it: not when the worker starts,
// nor if it is stopped before anything is taken (start-up ending before its first load), but
// at the first entry taken, or at the first extraction in place after the worker was stopped.
TEST(ExtractAhead, OpensTheLogAtTheFirstLoad) {
  const Archives& a = TestArchives();
  std::vector<Call> calls = {{a.solid, "a.txt"}, {a.solid, "b.txt"}};
  std::string log = MakeTempDir("ahead-log") + "/debug_unrar.txt";
  for (bool takeOne : {false, true}) {
    SCOPED_TRACE(takeOne ? "one taken" : "none taken");
    SetExtractionLogPath(log.c_str());
    std::filesystem::remove(log);
    StartExtractingAhead(PlanOf(calls), 1 << 20);
    if (takeOne) {
      size_t taken = ExtractedAheadCounts().taken;
      Make(calls[0]);
      EXPECT_EQ(ExtractedAheadCounts().taken, taken + 1);
      StopExtractingAhead();
    } else {
      EXPECT_FALSE(std::filesystem::exists(log));
      StopExtractingAhead();
      EXPECT_FALSE(std::filesystem::exists(log));
      Make(calls[1]);  // in place
    }
    std::string text = ReadLog();
    EXPECT_EQ(text.rfind("Debug log of", 0), 0u) << text;
    ReleaseResumePoints();
  }
}

// The worker's work on an entry is done on the very block the request then takes, once the
// entry is extracted whole; never on a failed or refused one.
TEST(ExtractAhead, PreparesTheBlockTheRequestTakes) {
  std::vector<Call> calls = ViewerLikeCalls();
  std::vector<AheadRequest> plan = PlanOf(calls);
  std::mutex lock;
  std::vector<std::pair<const uint8_t*, Bytes>> prepared;
  for (AheadRequest& request : plan) {
    request.prepare = [&](const uint8_t* block, uint32_t size) {
      std::lock_guard<std::mutex> guard(lock);
      prepared.emplace_back(block, Bytes(block, block + size));
    };
  }
  ReleaseResumePoints();
  StartExtractingAhead(std::move(plan), 1 << 20);
  size_t seen = 0;
  for (const Call& call : calls) {
    SCOPED_TRACE(call.entry + " of " + call.path);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    int32_t ok = call.firstBytes == 0
                     ? ExtractFile(&block, &size, call.entry.c_str(), call.path.c_str(), nullptr)
                     : ExtractFileChecked(&block, &size, call.entry.c_str(), call.path.c_str(),
                                          nullptr, call.firstBytes, RefuseR);
    std::lock_guard<std::mutex> guard(lock);
    if (ok != 0 && block != nullptr) {
      ASSERT_LT(seen, prepared.size());
      EXPECT_EQ(prepared[seen].first, block);
      EXPECT_EQ(prepared[seen].second, Bytes(block, block + size));
      ++seen;
    }
    std::free(block);
  }
  EXPECT_EQ(seen, prepared.size());
  EXPECT_FALSE(ExtractingAhead());
  ReleaseResumePoints();
}

}  // namespace
