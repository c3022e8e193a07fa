// What the reader says: each message goes to the extraction log and to a list that callers
// read back (the command-line tool shows it, resume points replay it). A reader at work on
// its own state keeps its list in that state; outside any scope the list is that of the
// process-wide reader.
#pragma once

#include <string>
#include <vector>

#include "archive/extraction_log.h"
#include "archive/message_list.h"

// Formats a message and logs it with the reader's source name; also keeps it for
// `ExtractionMessages`. Use through READER_LOG so the line is the caller's.
void LogReaderMessage(unsigned line, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define READER_LOG(...) LogReaderMessage(__LINE__, __VA_ARGS__)

// While one lives, the reader's messages go to list (as well as to the log file) instead of
// the list they went to before; ExtractEntry opens one for the state it works on.
class MessageScope {
 public:
  explicit MessageScope(MessageList& list);
  ~MessageScope();
  MessageScope(const MessageScope&) = delete;
  MessageScope& operator=(const MessageScope&) = delete;

 private:
  MessageList* previous_;
};

// The messages logged since the last ClearExtractionMessages, whether or not the log file
// is on; the command-line tool shows them. Outside a MessageScope: those of the process-wide
// reader (ExtractFile, ListArchive, CheckArchive).
const std::vector<std::string>& ExtractionMessages();
// The reader's source line that logged each of those messages, in the same order.
const std::vector<unsigned>& ExtractionMessageLines();
void ClearExtractionMessages();
