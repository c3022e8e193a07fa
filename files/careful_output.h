// Writing an output without ever destroying what is there: the bytes go to a new temporary
// file beside the target, which replaces the target only when it is complete. A failure (a
// full disk, a bad input found half-way, an interrupt) leaves the target as it was and no
// temporary file behind. "-" is standard output; a target that is a device or a pipe (such
// as /dev/null) is written directly, since it cannot be replaced.
//
// Both programs write through this: the tool's outputs and the viewer's recordings and
// screenshots. It prints nothing; each program words a failure in its own voice.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What went wrong with a file: the action ("write", "open"), the file, and the system's
// error number.
struct FileFailure {
  std::string action;
  std::string path;
  int error = 0;

  // "cannot write 'out.wav': No space left on device"
  std::string Text() const;
};

class CarefulOutput {
 public:
  CarefulOutput() = default;
  CarefulOutput(const CarefulOutput&) = delete;
  CarefulOutput& operator=(const CarefulOutput&) = delete;
  ~CarefulOutput();  // an output never committed is removed

  // Creates the temporary file (or takes standard output, or opens the device). False when
  // it cannot; Failure() then says why.
  bool Open(const std::string& target);

  // The stream to write to, while open. It may be positioned (a header filled in at the end).
  std::FILE* Stream() const { return stream_; }
  // False when the bytes could not be written; Commit then reports it.
  bool Write(const void* bytes, size_t size);

  // Flushes, closes and renames the temporary file onto the target. False when any write
  // failed or the rename does not work; the target is then untouched.
  bool Commit();

  // Drops the output: the temporary file is removed, the target untouched.
  void Discard();

  const std::string& Target() const { return target_; }
  bool IsStandardOutput() const { return is_stdout_; }
  const FileFailure& Failure() const { return failure_; }

 private:
  bool Fail(const char* action, int error);

  std::string target_;
  std::string temporary_;  // empty for standard output and devices
  std::FILE* stream_ = nullptr;
  bool is_stdout_ = false;
  int write_error_ = 0;  // errno of the first failed Write
  FileFailure failure_;
};

// The input that the output path names, by device and inode (so also through a link or
// another name), or nullptr. An output that does not exist yet is no input; nor is "-".
const std::string* InputTheOutputIs(const std::string& output,
                                    const std::vector<std::string>& inputs);
