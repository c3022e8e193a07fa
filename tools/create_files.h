// The files of `zyt create`: input files read in pieces, and the archive written into an
// open (temporary) file that it can go back in.
#pragma once

#include <cstdio>
#include <string>

#include "archive/writer/archive_writer.h"

class FileSource : public rar_writer::EntrySource {
 public:
  // Opens the file; false, with the reason in *error, when it cannot be read.
  bool Open(const std::string& path, std::string* error);
  ~FileSource() override;

  uint64_t Size() const override { return size_; }
  bool Read(uint8_t* out, size_t size, std::string* error) override;
  bool Rewind(std::string* error) override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

class FileOutput : public rar_writer::ArchiveOutput {
 public:
  // `file` stays the caller's; `name` is what messages call it.
  FileOutput(std::FILE* file, const std::string& path, const std::string& name)
      : file_(file), path_(path), name_(name) {}

  bool Write(const uint8_t* data, size_t size, std::string* error) override;
  uint64_t Offset() const override { return offset_; }
  bool Seek(uint64_t offset, std::string* error) override;
  bool Truncate(std::string* error) override;

 private:
  bool Fail(std::string* error);

  std::FILE* file_;
  std::string path_;  // the file written
  std::string name_;  // the archive it becomes
  uint64_t offset_ = 0;
};
