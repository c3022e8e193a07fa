// Writing an output without ever destroying what is there: the bytes go to a new temporary
// file beside the target, which replaces the target only when it is complete. A failure (a
// full disk, a bad input found half-way, an interrupt) leaves the target as it was and no
// temporary file behind. "-" is standard output; a target that is a device or a pipe (such
// as /dev/null) is written directly, since it cannot be replaced.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed

  // Creates the temporary file (or takes standard output, or opens the device). False, with
  // a message naming the target and the system's reason, when it cannot.
  bool Open(const std::string& target);

  // The stream to write to, while open.
  std::FILE* Stream() const { return stream_; }
  // False when the bytes could not be written; Commit then reports it.
  bool Write(const void* bytes, size_t size);

  // Flushes, closes and renames the temporary file onto the target. False, with a message,
  // when any write failed or the rename does not work; the target is then untouched.
  bool Commit();

  // Drops the output: the temporary file is removed, the target untouched.
  void Discard();

  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;  // empty for standard output and devices
  std::FILE* stream_ = nullptr;
  bool is_stdout_ = false;
  int write_error_ = 0;  // errno of the first failed Write
};

// True (after a message) when the output path names the same file as one of the inputs,
// by device and inode, so that writing it would destroy an input. An output that does not
// exist yet is no input.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs);

// Reads a whole file (or "-", standard input) into bytes. False, with a message naming the
// file and the system's reason, when it cannot.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes);
