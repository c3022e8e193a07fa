#include "archive/reader_messages.h"

#include <cstdarg>

#include "archive/reader_state.h"

namespace {

// The list of the current MessageScope on this thread, if any: a reader decoding on another
// thread keeps its messages apart from the process-wide reader's.
thread_local MessageList* Messages = nullptr;

MessageList& CurrentMessages() {
  return Messages != nullptr ? *Messages : ProcessReader().messages;
}

}  // namespace

void LogReaderMessage(unsigned line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatLogText(format, args);
  va_end(args);
  MessageList& list = CurrentMessages();
  list.texts.push_back(text);
  list.lines.push_back(line);
  LogMessage(text.c_str(), ReaderSourceName, line);
}

MessageScope::MessageScope(MessageList& list) : previous_(Messages) {
  Messages = &list;
}

MessageScope::~MessageScope() {
  Messages = previous_;
}

const std::vector<std::string>& ExtractionMessages() {
  return CurrentMessages().texts;
}

const std::vector<unsigned>& ExtractionMessageLines() {
  return CurrentMessages().lines;
}

void ClearExtractionMessages() {
  CurrentMessages().texts.clear();
  CurrentMessages().lines.clear();
}
