// The files of `zyt create`: inputs read in pieces, and the archive written into a file that
// the writer can go back in (to fill in an entry header once its data is packed).
#pragma once

#include <cstdio>
#include <string>

#include "archive/writer/archive_writer.h"

// An input file. A pipe, a device or "-" (standard input) is first copied into an anonymous
// temporary file, since its size must be known and it may have to be read twice.
class FileSource : public rar_writer::EntrySource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // Opens the file; false, after a message naming it and the reason, when it cannot be read.
  bool Open(const std::string& path);

  uint64_t Size() const override { return size_; }
  bool Read(uint8_t* out, size_t size, std::string* error) override;
  bool Rewind(std::string* error) override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

// The archive going into an open stream that can seek (a regular file, or a spool).
class FileOutput : public rar_writer::ArchiveOutput {
 public:
  // `stream` stays the caller's; `name` is the archive's name in messages.
  FileOutput(std::FILE* stream, const std::string& name) : stream_(stream), name_(name) {}

  bool Write(const uint8_t* data, size_t size, std::string* error) override;
  uint64_t Offset() const override { return offset_; }
  bool Seek(uint64_t offset, std::string* error) override;
  bool Truncate(std::string* error) override;

 private:
  bool Fail(std::string* error) const;

  std::FILE* stream_;
  std::string name_;
  uint64_t offset_ = 0;
  uint64_t end_ = 0;  // the furthest byte written
};

// True for a stream on a regular file, which the archive can be written into directly.
bool IsRegularFile(std::FILE* stream);

// Copies the rest of `from` to `to`. Returns 0, or the system's error number when `from`
// cannot be read; a failed write shows in `to`'s error state.
int CopyStream(std::FILE* from, std::FILE* to);
