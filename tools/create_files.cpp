#include "tools/create_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace

bool FileSource::Open(const std::string& path, std::string* error) {
  path_ = path;
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    *error = "cannot read " + Quoted(path) + ": " +
             (code ? code.message() : std::string("not a regular file"));
    return false;
  }
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    *error = "cannot open " + Quoted(path) + ": " + std::strerror(errno);
    return false;
  }
  size_ = std::filesystem::file_size(path, code);
  if (code) {
    *error = "cannot read " + Quoted(path) + ": " + code.message();
    return false;
  }
  return true;
}

FileSource::~FileSource() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FileSource::Read(uint8_t* out, size_t size, std::string* error) {
  if (std::fread(out, 1, size, file_) == size) return true;
  if (std::ferror(file_)) {
    *error = "error reading " + Quoted(path_) + ": " + std::strerror(errno);
  } else {
    *error = Quoted(path_) + " became shorter while it was being read";
  }
  return false;
}

bool FileSource::Rewind(std::string* error) {
  if (std::fseek(file_, 0, SEEK_SET) == 0) return true;
  *error = "cannot read " + Quoted(path_) + " again: " + std::strerror(errno);
  return false;
}

bool FileOutput::Fail(std::string* error) {
  *error = "cannot write " + Quoted(name_) + ": " + std::strerror(errno);
  return false;
}

bool FileOutput::Write(const uint8_t* data, size_t size, std::string* error) {
  if (std::fwrite(data, 1, size, file_) != size) return Fail(error);
  offset_ += size;
  return true;
}

bool FileOutput::Seek(uint64_t offset, std::string* error) {
  // fseeko takes a 64-bit offset where long may be narrower.
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return Fail(error);
  offset_ = offset;
  return true;
}

bool FileOutput::Truncate(std::string* error) {
  if (std::fflush(file_) != 0) return Fail(error);
  std::error_code code;
  std::filesystem::resize_file(path_, offset_, code);
  if (!code) return true;
  *error = "cannot write " + Quoted(name_) + ": " + code.message();
  return false;
}
