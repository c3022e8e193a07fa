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
#include "archive/extraction_log.h"
#include "archive/reader_state.h"

namespace {

// What tells one archive file from another, or from itself after a change. Times in
// nanoseconds where the system keeps them, so a rewrite within the same second is seen.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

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

// The password as the decoder sees it: the keys and substitution table it sets up. Equal
// set-ups decipher alike; the password itself is not kept beyond its call.
struct PasswordSetUp {
  bool given = false;
  CipherState cipher{};
  bool operator==(const PasswordSetUp& other) const {
    return given == other.given && std::memcmp(&cipher, &other.cipher, sizeof cipher) == 0;
  }
};

PasswordSetUp SetUpPassword(const char* password) {
  PasswordSetUp setup;
  if (password[0] == '\0') return setup;
  CipherState saved = Reader.cipher;
  SetPasswordKeys(password);
  setup.given = true;
  setup.cipher = Reader.cipher;
  Reader.cipher = saved;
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
  // Solid archives only: the stream's state after the entry.
  WindowBlock window;
  DecoderTables tables{};
  LzState lz{};
  AudioState audio{};
};

// The walk of the call under way.
struct Walk {
  size_t first_message = 0;  // index in ExtractionMessages where the walk's messages begin
  size_t found_message_end = 0;
  bool identified = false;
  FileIdentity file;
  PasswordSetUp password;
  std::unordered_set<std::string> passed;
  bool resumed = false;
  bool stream_started = false;
  // The first packed entry of the stream claims to continue an earlier one: it then decodes
  // with whatever an earlier call left in the decoder, and the state is not the file's alone.
  bool inherits_decoder_state = false;
};

std::vector<ResumePoint> Points;  // the most recently used last
Walk Current;
bool Resumed = false;

bool IsSolid() {
  return (Reader.extraction.archive_header.flags & ArchiveSolidFlag) != 0;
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

bool Fits(const ResumePoint& point) {
  const ExtractionState& x = Reader.extraction;
  return !point.archive_path.empty() && Current.identified && point.file == Current.file &&
         point.password == Current.password &&
         point.passed.count(FoldedEntryName(x.wanted_name)) == 0;
}

void Restore(ResumePoint& point) {
  ExtractionState& x = Reader.extraction;
  if (point.window) {
    x.window = point.window.release();
    Reader.tables = point.tables;
    Reader.lz = point.lz;
    Reader.audio = point.audio;
    Current.stream_started = true;
  }
  Current.passed = std::move(point.passed);
  for (const LoggedMessage& m : point.messages) LogReaderMessage(m.line, "%s", m.text.c_str());
}

void Keep() {
  ExtractionState& x = Reader.extraction;
  ResumePoint point;
  point.archive_path = x.archive_path;
  point.file = Current.file;
  point.password = Current.password;
  point.next_block = x.next_block;
  point.passed = std::move(Current.passed);
  const std::vector<std::string>& texts = ExtractionMessages();
  const std::vector<unsigned>& lines = ExtractionMessageLines();
  for (size_t i = Current.first_message; i < Current.found_message_end; ++i) {
    point.messages.push_back({lines[i], texts[i]});
  }
  if (IsSolid()) {
    point.window.reset(x.window);
    x.window = nullptr;
    point.tables = Reader.tables;
    point.lz = Reader.lz;
    point.audio = Reader.audio;
  }
  Points.push_back(std::move(point));
  if (Points.size() > MaxResumePoints) Points.erase(Points.begin());
}

// The state after the wanted entry is what a walk to a later entry has there too, unless
// the entry's own extraction went otherwise than passing it would (a message of its own: an
// overrun stops its decoding early) or the stream took over state from an earlier call.
bool WorthKeeping() {
  if (!Current.identified) return false;
  if (!IsSolid()) return true;
  return !Current.inherits_decoder_state &&
         ExtractionMessages().size() == Current.found_message_end;
}

}  // namespace

bool ResumeWalk() {
  ExtractionState& x = Reader.extraction;
  Current = Walk{};
  Current.first_message = ExtractionMessages().size();
  Current.identified = IdentifyFile(x.archive, &Current.file);
  Current.password = SetUpPassword(x.password);

  ResumePoint point = TakePoint(x.archive_path);
  if (!Fits(point)) return false;
  if (point.window == nullptr) {
    // Not solid: nothing to carry but the position; the window is the call's own.
    x.window = static_cast<uint8_t*>(std::calloc(WindowSize, 1));
    if (x.window == nullptr) return false;
  }
  if (!ArchiveSeek(point.next_block)) {
    std::free(x.window);
    x.window = nullptr;
    return false;
  }
  Restore(point);
  Current.resumed = true;
  return true;
}

void NoteEntryReached() {
  const ExtractionState& x = Reader.extraction;
  Current.passed.insert(FoldedEntryName(x.entry_name));
  if (x.found) Current.found_message_end = ExtractionMessages().size();
  if (IsSolid() && x.entry.method != StoredMethod && !Current.stream_started) {
    Current.stream_started = true;
    Current.inherits_decoder_state = (x.entry.flags & EntrySolidFlag) != 0;
  }
}

void EndWalk(bool ok) {
  ExtractionState& x = Reader.extraction;
  if (ok && WorthKeeping()) {
    Keep();
  } else if (!ok) {
    TakePoint(x.archive_path);
  }
  std::free(x.window);
  x.window = nullptr;
  Resumed = Current.resumed;
  Current = Walk{};
}

bool LastWalkResumed() {
  return Resumed;
}

void ReleaseResumePoints() {
  Points.clear();
  Points.shrink_to_fit();
}
