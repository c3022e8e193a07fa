// The extraction log: a plain text file in which the reader records every extraction, every
// failure and every warning, one open, write and close per entry so that the file is complete
// up to the last entry even if the program stops abruptly. Nothing reads it back.
//
// Each entry is two lines: the milliseconds since the log was opened and the place in the
// reader that wrote it, then the message:
//
//    %8u ms (line %u in vudeduve):
//                - message
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// The source name every entry carries.
inline constexpr const char* ReaderSourceName = "vudeduve";

// Creates the log at path (an existing file is truncated) and writes its banner. When the
// file cannot be created the log stays off for the whole run; nothing is retried.
void OpenExtractionLog(const char* path);

// Appends one entry. Dropped silently when the log is off or the file cannot be opened.
void LogMessage(const char* text, const char* source, unsigned line);

// A printf-style message as text.
std::string FormatLogText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// True exactly once per run (or after SetExtractionLogPath): the caller then opens the log.
bool TakeFirstLogCall();
// Gives the first call back, untaken: the next TakeFirstLogCall is true again.
void ReturnFirstLogCall();

// Where the log lives: "C:\temp\debug_unrar.txt" on Windows. Elsewhere "debug_unrar.txt" in
// the user's runtime folder ($XDG_RUNTIME_DIR), or else in a private folder of the user's,
// "zytpack-UID" (mode 0700), under $TMPDIR or /tmp, made on first use. Empty when there is
// no such folder the user owns: the log then stays off. A path set by SetExtractionLogPath
// takes the place of the default.
std::string ExtractionLogPath();
std::string DefaultExtractionLogPath();

// The log goes to path from the next extraction on, which opens it anew (tests, and the
// command-line tool's --log). nullptr turns the log off for the rest of the run.
void SetExtractionLogPath(const char* path);

// One entry of the log as it was made: the message, the place that wrote it.
struct LogEntry {
  std::string text;
  const char* source;
  unsigned line;
};

// While one lives, the log entries this thread makes are kept in entries instead of being
// written (a reader on a worker thread keeps them for the thread that hands its results out,
// which writes them where the log would have had them). Only on that thread; the messages go
// to the MessageScope in force as ever.
class LogCapture {
 public:
  explicit LogCapture(std::vector<LogEntry>& entries);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  std::vector<LogEntry>* previous_;
};

// Writes entries kept by a LogCapture, in their order, as LogMessage would have.
void WriteLogEntries(const std::vector<LogEntry>& entries);
