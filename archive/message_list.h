// The messages a reader logged, kept in order beside the log file.
#pragma once

#include <string>
#include <vector>

// The messages a reader logged, with the reader's source line that logged each of them.
struct MessageList {
  std::vector<std::string> texts;
  std::vector<unsigned> lines;
};
