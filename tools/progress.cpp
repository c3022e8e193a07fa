#include "tools/progress.h"

#include <cstdio>

ProgressLine::ProgressLine(const std::string& prefix, uint64_t total, bool terminal)
    : prefix_(prefix), total_(total), terminal_(terminal) {}

std::string ByteCount(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const char* units[] = {"KiB", "MiB", "GiB"};
  double value = bytes / 1024.0;
  int unit = 0;
  while (value >= 1024.0 && unit < 2) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

void ProgressLine::Update(uint64_t done) {
  const int percent = total_ == 0 ? 100 : static_cast<int>(done * 100 / total_);
  std::string line = prefix_ + ByteCount(done) + " of " + ByteCount(total_) + " (" +
                     std::to_string(percent) + "%)";
  // Off a terminal only whole percents count, so a log gets at most about a hundred lines.
  const std::string key = terminal_ ? line : std::to_string(percent);
  if (key == shown_) return;
  // A shorter line must cover the one before it.
  if (terminal_ && line.size() < shown_.size()) line.resize(shown_.size(), ' ');
  shown_ = key;
  std::fprintf(stderr, terminal_ ? "\r%s" : "%s\n", line.c_str());
  std::fflush(stderr);
}

void ProgressLine::Finish() {
  if (terminal_ && !shown_.empty()) std::fputc('\n', stderr);
}
