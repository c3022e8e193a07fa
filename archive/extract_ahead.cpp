#include "archive/extract_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/reader_state.h"

namespace {

// One extraction the worker made, with everything it left behind.
struct AheadEntry {
  uint8_t* block = nullptr;  // std::malloc'd; whoever takes the entry owns it
  uint32_t size = 0;
  ExtractionResult result;
  MessageList messages;       // the reader's messages of this extraction
  std::vector<LogEntry> log;  // the log entries it made, not yet written
  bool resumed = false;       // the walk went on from a kept point
  bool shown = false;         // the check was shown first bytes ...
  bool accepted = true;       // ... and gave this answer
  std::vector<uint8_t> firstBytes;
};

struct Ahead {
  std::vector<AheadRequest> plan;
  size_t queuedBytes = 0;  // the extracted bytes the queue may hold (at least one entry)
  size_t next = 0;         // the request to hand out next (the requesting thread's)
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<AheadEntry> ready;  // extracted, in plan order, not yet taken
  size_t readyBytes = 0;         // their blocks' sizes
  bool stop = false;
  bool logToOpen = false;  // the first extraction's turn to open the log is the first take's
  std::thread worker;
};

std::unique_ptr<Ahead> Running;
AheadCounts Counts;

// The worker's extraction of one request, on its own reader, with the log kept back.
AheadEntry ExtractOne(ReaderState& reader, const AheadRequest& request) {
  AheadEntry entry;
  FirstBytesCheck look = [&entry, &request](const uint8_t* bytes, uint32_t size) {
    entry.shown = true;
    entry.firstBytes.assign(bytes, bytes + size);
    entry.accepted = !request.check || request.check(bytes, size);
    return entry.accepted;
  };
  ExtractionRequest wanted{request.name.c_str(), request.archive.c_str(), nullptr,
                           request.firstBytes, request.firstBytes > 0 ? &look : nullptr};
  {
    LogCapture capture(entry.log);
    entry.result = ExtractEntry(reader, wanted, &entry.block, &entry.size);
  }
  entry.messages = reader.messages;
  entry.resumed = reader.last_walk_resumed;
  if (request.prepare && entry.result.Ok() && entry.block != nullptr) {
    request.prepare(entry.block, entry.size);
  }
  return entry;
}

void Work(Ahead& ahead) {
  auto reader = std::make_unique<ReaderState>();
  for (const AheadRequest& request : ahead.plan) {
    {
      std::unique_lock<std::mutex> lock(ahead.mutex);
      ahead.changed.wait(lock,
                         [&ahead] { return ahead.stop || ahead.readyBytes < ahead.queuedBytes; });
      if (ahead.stop) return;
    }
    AheadEntry entry = ExtractOne(*reader, request);
    std::lock_guard<std::mutex> lock(ahead.mutex);
    // An empty entry counts as one byte, so that a budget holds a bounded number of them.
    ahead.readyBytes += std::max<size_t>(entry.size, 1);
    ahead.ready.push_back(std::move(entry));
    ahead.changed.notify_all();
  }
}

bool Matches(const AheadRequest& planned, const char* entry_name, const char* archive_path,
             const char* password, uint32_t count, const FirstBytesCheck* check) {
  return password == nullptr && entry_name != nullptr && archive_path != nullptr &&
         planned.name == entry_name && planned.archive == archive_path &&
         planned.firstBytes == count && (count == 0 || check != nullptr);
}

// The next entry of the queue, once the worker has it.
AheadEntry NextEntry(Ahead& ahead) {
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.changed.wait(lock, [&ahead] { return !ahead.ready.empty(); });
  AheadEntry entry = std::move(ahead.ready.front());
  ahead.ready.pop_front();
  ahead.readyBytes -= std::max<size_t>(entry.size, 1);
  ahead.changed.notify_all();
  return entry;
}

void Miss() {
  ++Counts.missed;
  StopExtractingAhead();
}

}  // namespace

void StartExtractingAhead(std::vector<AheadRequest> plan, size_t queuedBytes) {
  StopExtractingAhead();
  if (plan.empty()) return;
  Running = std::make_unique<Ahead>();
  // The log opens where the first extraction would have opened it: at the first entry taken,
  // or, when none is, at the first extraction in place. The worker must not open it.
  Running->logToOpen = TakeFirstLogCall();
  Running->plan = std::move(plan);
  Running->queuedBytes = std::max<size_t>(queuedBytes, 1);
  Running->worker = std::thread(Work, std::ref(*Running));
}

void StopExtractingAhead() {
  if (!Running) return;
  {
    std::lock_guard<std::mutex> lock(Running->mutex);
    Running->stop = true;
    Running->changed.notify_all();
  }
  Running->worker.join();
  if (Running->logToOpen) ReturnFirstLogCall();
  for (AheadEntry& entry : Running->ready) std::free(entry.block);
  Running.reset();
}

bool ExtractingAhead() {
  return Running != nullptr;
}

bool TakeExtractedAhead(const char* entry_name, const char* archive_path, const char* password,
                        uint32_t count, const FirstBytesCheck* check, uint8_t** block,
                        uint32_t* size, int32_t* ok) {
  if (!Running) return false;
  Ahead& ahead = *Running;
  if (ahead.next >= ahead.plan.size() ||
      !Matches(ahead.plan[ahead.next], entry_name, archive_path, password, count, check)) {
    Miss();
    return false;
  }
  AheadEntry entry = NextEntry(ahead);
  ahead.next += 1;
  // The requester's check is shown what the worker's was; another answer means the plan did
  // not know the request after all.
  if (entry.shown && count > 0 &&
      (*check)(entry.firstBytes.data(), static_cast<uint32_t>(entry.firstBytes.size())) !=
          entry.accepted) {
    std::free(entry.block);
    Miss();
    return false;
  }
  if (ahead.logToOpen) {
    ahead.logToOpen = false;
    OpenExtractionLog(ExtractionLogPath().c_str());
  }
  WriteLogEntries(entry.log);
  ReaderState& reader = ProcessReader();
  reader.extraction.result = entry.result;
  reader.messages = std::move(entry.messages);
  reader.last_walk_resumed = entry.resumed;
  *block = entry.block;
  *size = entry.size;
  *ok = entry.result.Ok() ? 1 : 0;
  ++Counts.taken;
  if (ahead.next == ahead.plan.size()) StopExtractingAhead();  // the plan is done
  return true;
}

AheadCounts ExtractedAheadCounts() {
  return Counts;
}
