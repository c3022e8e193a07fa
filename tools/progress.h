// Progress of a long command on standard error: "zyt create: 12.0 of 64.0 MiB (18%)". On a
// terminal the line is rewritten in place; elsewhere every change of the percentage gets a
// line of its own.
#pragma once

#include <cstdint>
#include <string>

class ProgressLine {
 public:
  ProgressLine(const std::string& prefix, uint64_t total, bool terminal);

  void Update(uint64_t done);
  // Ends the line on a terminal.
  void Finish();

 private:
  std::string prefix_;
  uint64_t total_;
  bool terminal_;
  std::string shown_;
};

// "512 bytes", "12.5 KiB", "64.0 MiB", "1.2 GiB".
std::string ByteCount(uint64_t bytes);
