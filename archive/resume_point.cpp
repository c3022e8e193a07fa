#include "archive/resume_point.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "archive/archive_scan.h"
#include "archive/cipher.h"
#include "archive/reader_messages.h"
#include "archive/reader_state.h"

namespace {

bool IdentifyFile(std::FILE* file, FileIdentity* id) {
#ifdef _WIN32
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0) return false;
  *id = {uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size),
         int64_t(info.st_mtime) * 1000000000, int64_t(info.st_ctime) * 1000000000};
#else
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return false;
#ifdef __APPLE__
  const timespec& modified = info.st_mtimespec;
  const timespec& changed = info.st_ctimespec;
#else
  const timespec& modified = info.st_mtim;
  const timespec& changed = info.st_ctim;
#endif
  *id = {uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size),
         int64_t(modified.tv_sec) * 1000000000 + modified.tv_nsec,
         int64_t(changed.tv_sec) * 1000000000 + changed.tv_nsec};
#endif
  return true;
}

PasswordSetUp SetUpPassword(const char* password) {
  PasswordSetUp setup;
  if (password[0] == '\0') return setup;
  SetPasswordKeys(setup.cipher, password);
  setup.given = true;
  return setup;
}

struct FreeWindow {
  void operator()(uint8_t* window) const { std::free(window); }
};
using WindowBlock = std::unique_ptr<uint8_t, FreeWindow>;

struct LoggedMessage {
  unsigned line;
  std::string text;
};

// Where a walk stopped: behind the wanted entry, with what it takes to go on from there.
struct ResumePoint {
  std::string archive_path;
  FileIdentity file;
  PasswordSetUp password;
  int64_t next_block = 0;                  // file position of the block after the entry
  std::unordered_set<std::string> passed;  // folded names of the entries up to it
  std::vector<LoggedMessage> messages;     // what the walk up to it logged
  ExtractionResult notes;                  // what the walk up to it noted on the way
  // Solid archives only: the stream's state after the entry.
  WindowBlock window;
  DecoderTables tables{};
  LzState lz{};
  AudioState audio{};
};

std::vector<ResumePoint> Points;  // the most recently used last

bool IsSolid(const ExtractionState& x) {
  return (x.archive_header.flags & ArchiveSolidFlag) != 0;
}

// Removes the kept point of path from the list and hands it over (empty path when none).
ResumePoint TakePoint(const char* path) {
  for (auto it = Points.begin(); it != Points.end(); ++it) {
    if (it->archive_path == path) {
      ResumePoint point = std::move(*it);
      Points.erase(it);
      return point;
    }
  }
  return {};
}

bool Fits(const ReaderState& reader, const ResumePoint& point) {
  const ExtractionState& x = reader.extraction;
  const WalkState& walk = reader.walk;
  return !point.archive_path.empty() && walk.identified && point.file == walk.file &&
         point.password == walk.password && point.passed.count(FoldedEntryName(x.wanted_name)) == 0;
}

void Restore(ReaderState& reader, ResumePoint& point) {
  ExtractionState& x = reader.extraction;
  if (point.window) {
    x.window = point.window.release();
    reader.tables = point.tables;
    reader.lz = point.lz;
    reader.audio = point.audio;
    reader.walk.stream_started = true;
  }
  reader.walk.passed = std::move(point.passed);
  for (const LoggedMessage& m : point.messages) LogReaderMessage(m.line, "%s", m.text.c_str());
  x.result.header_damaged |= point.notes.header_damaged;
  x.result.old_cipher |= point.notes.old_cipher;
}

void Keep(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  WalkState& walk = reader.walk;
  ResumePoint point;
  point.archive_path = x.archive_path;
  point.file = walk.file;
  point.password = walk.password;
  point.next_block = x.next_block;
  point.passed = std::move(walk.passed);
  const std::vector<std::string>& texts = ExtractionMessages();
  const std::vector<unsigned>& lines = ExtractionMessageLines();
  for (size_t i = walk.first_message; i < walk.found_message_end; ++i) {
    point.messages.push_back({lines[i], texts[i]});
  }
  point.notes = walk.found_notes;
  if (IsSolid(x)) {
    point.window.reset(x.window);
    x.window = nullptr;
    point.tables = reader.tables;
    point.lz = reader.lz;
    point.audio = reader.audio;
  }
  Points.push_back(std::move(point));
  if (Points.size() > MaxResumePoints) Points.erase(Points.begin());
}

// The state after the wanted entry is what a walk to a later entry has there too, unless
// the entry's own extraction went otherwise than passing it would (a message of its own: an
// overrun stops its decoding early) or the stream took over state from an earlier call.
bool WorthKeeping(const ReaderState& reader) {
  const ExtractionState& x = reader.extraction;
  const WalkState& walk = reader.walk;
  if (!walk.identified) return false;
  if (!IsSolid(x)) return true;
  return !walk.inherits_decoder_state && ExtractionMessages().size() == walk.found_message_end;
}

}  // namespace

bool ResumeWalk(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  WalkState& walk = reader.walk;
  walk = WalkState{};
  walk.first_message = ExtractionMessages().size();
  walk.identified = IdentifyFile(x.archive, &walk.file);
  walk.password = SetUpPassword(x.password);

  ResumePoint point = TakePoint(x.archive_path);
  if (!Fits(reader, point)) return false;
  if (point.window == nullptr) {
    // Not solid: nothing to carry but the position; the window is the call's own.
    x.window = static_cast<uint8_t*>(std::calloc(WindowSize, 1));
    if (x.window == nullptr) return false;
  }
  if (!ArchiveSeek(x.archive, point.next_block)) {
    std::free(x.window);
    x.window = nullptr;
    return false;
  }
  Restore(reader, point);
  walk.resumed = true;
  return true;
}

void NoteEntryReached(ReaderState& reader) {
  const ExtractionState& x = reader.extraction;
  WalkState& walk = reader.walk;
  walk.passed.insert(FoldedEntryName(x.entry_name));
  if (x.found) {
    walk.found_message_end = ExtractionMessages().size();
    walk.found_notes = x.result;
  }
  if (IsSolid(x) && x.entry.method != StoredMethod && !walk.stream_started) {
    walk.stream_started = true;
    walk.inherits_decoder_state = (x.entry.flags & EntrySolidFlag) != 0;
  }
}

void EndWalk(ReaderState& reader, bool ok) {
  ExtractionState& x = reader.extraction;
  if (ok && WorthKeeping(reader)) {
    Keep(reader);
  } else if (!ok) {
    TakePoint(x.archive_path);
  }
  std::free(x.window);
  x.window = nullptr;
  reader.last_walk_resumed = reader.walk.resumed;
  reader.walk = WalkState{};
}

bool LastWalkResumed() {
  return ProcessReader().last_walk_resumed;
}

void ReleaseResumePoints() {
  Points.clear();
  Points.shrink_to_fit();
}
