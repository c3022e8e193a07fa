#include "archive/extraction_log.h"

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct ExtractionLog {
  bool first_call = true;
  bool on = false;
  bool path_set = false;  // a test chose the path
  std::string path;
  uint32_t start_tick = 0;
};

ExtractionLog Log;
// The entries of this thread's LogCapture, if any.
thread_local std::vector<LogEntry>* Captured = nullptr;

// A millisecond tick count that wraps like the system's 32-bit one.
uint32_t TickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

#ifdef _WIN32

bool CreateLogFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  std::fputs(text.c_str(), file);
  std::fclose(file);
  return true;
}

void AppendLogFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "at");
  if (file == nullptr) return;
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

#else

// The log is opened without following a symbolic link (an entry is dropped rather than
// written through one), never blocks on a planted FIFO, must be a regular file that belongs
// to the user (checked before anything is truncated or written), and is readable by its
// owner only; a mode that cannot be set drops the entry too.
int OpenLogFile(const char* path, bool truncate) {
  int fd = open(
      path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (truncate ? 0 : O_APPEND),
      S_IRUSR | S_IWUSR);
  if (fd < 0) return -1;
  struct stat info;
  bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
  if (!ours || fchmod(fd, S_IRUSR | S_IWUSR) != 0 || (truncate && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The folder of the log when the system names no runtime folder of the user's: one folder
// per user under the temporary folder, made private and checked to be the user's own (a
// folder someone else planted there is not used).
std::string PrivateFolderUnder(const char* temporary) {
  std::string folder = std::string(temporary) + "/zytpack-" + std::to_string(geteuid());
  mkdir(folder.c_str(), S_IRWXU);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & 0777) != S_IRWXU) {
    return "";
  }
  return folder;
}

void WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n <= 0) return;
    data += n;
    left -= static_cast<size_t>(n);
  }
}

bool CreateLogFile(const char* path, const std::string& text) {
  int fd = OpenLogFile(path, true);
  if (fd < 0) return false;
  WriteAll(fd, text);
  close(fd);
  return true;
}

void AppendLogFile(const char* path, const std::string& text) {
  int fd = OpenLogFile(path, false);
  if (fd < 0) return;
  WriteAll(fd, text);
  close(fd);
}

#endif

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatLogText(format, args);
  va_end(args);
  return text;
}

}  // namespace

std::string FormatLogText(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void OpenExtractionLog(const char* path) {
  Log.start_tick = TickCount();
  Log.path = path;
  if (path[0] == '\0') return;  // no place for it: the log stays off
  std::string banner = "Debug log of Morvel's ZOREdadUvo\n~^~~~~~~~~~~~~~~~~~~~~~~~~~~~~^~\n" +
                       FormatText("(executable compiled on %s at %s)\n\n", __DATE__, __TIME__);
  Log.on = CreateLogFile(path, banner);
}

void LogMessage(const char* text, const char* source, unsigned line) {
  if (Captured != nullptr) {
    Captured->push_back(LogEntry{text, source, line});
    return;
  }
  if (!Log.on) return;
  uint32_t elapsed = TickCount() - Log.start_tick;
  AppendLogFile(Log.path.c_str(), FormatText(" %8u ms (line %u in %s):\n              - %s\n",
                                             elapsed, line, source, text));
}

bool TakeFirstLogCall() {
  bool first = Log.first_call;
  Log.first_call = false;
  return first;
}

void ReturnFirstLogCall() {
  Log.first_call = true;
}

std::string ExtractionLogPath() {
  return Log.path_set ? Log.path : DefaultExtractionLogPath();
}

std::string DefaultExtractionLogPath() {
#ifdef _WIN32
  return "C:\\temp\\debug_unrar.txt";
#else
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/debug_unrar.txt";
  const char* temporary = std::getenv("TMPDIR");
  if (temporary == nullptr || temporary[0] == '\0') temporary = "/tmp";
  std::string folder = PrivateFolderUnder(temporary);
  return folder.empty() ? "" : folder + "/debug_unrar.txt";
#endif
}

void SetExtractionLogPath(const char* path) {
  Log.path = path != nullptr ? path : "";
  Log.path_set = true;
  Log.first_call = path != nullptr;
  Log.on = false;
}

LogCapture::LogCapture(std::vector<LogEntry>& entries) : previous_(Captured) {
  Captured = &entries;
}

LogCapture::~LogCapture() {
  Captured = previous_;
}

void WriteLogEntries(const std::vector<LogEntry>& entries) {
  for (const LogEntry& entry : entries) LogMessage(entry.text.c_str(), entry.source, entry.line);
}
