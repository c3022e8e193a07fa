/*
 * Feeds input files to the archive writer in pieces and takes the finished archive into a seekable
 * stream. FileSource::Open has to succeed first: it settles the size, and Read and Rewind then
 * work on the stream it left behind. FileOutput tracks its position and the furthest byte written,
 * so that the writer can go back to patch earlier bytes and Truncate knows whether a tail remains.
 * Open prints its own failures; the other methods hand the reason back through `error`.
 */
#include "tools/create_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/cli.h"

namespace {

std::string Reason(const char* action, const std::string& path, int error) {
  return std::string("cannot ") + action + " '" + path + "': " + std::strerror(error);
}

}  // namespace

FileSource::~FileSource() {
  if (file_ != nullptr && file_ != stdin) std::fclose(file_);
}

bool FileSource::Open(const std::string& path) {
  path_ = path;
  file_ = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    ComplainAboutFile("open", path, errno);
    return false;
  }
  struct stat info;
  if (fstat(fileno(file_), &info) != 0) {
    ComplainAboutFile("read", path, errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    ComplainAboutFile("read", path, EISDIR);
    return false;
  }
  if (S_ISREG(info.st_mode)) {
    size_ = static_cast<uint64_t>(info.st_size);
    return true;
  }
  // tmpfile's file has no name to clean up: it vanishes when closed.
  std::FILE* copy = std::tmpfile();
  if (copy == nullptr) {
    Complain("cannot make a temporary copy of '%s': %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const int read_error = CopyStream(file_, copy);
  // The copy takes over file_ before read_error is looked at, so the destructor closes the right
  // stream on each return below.
  if (file_ != stdin) std::fclose(file_);
  file_ = copy;
  if (read_error != 0) {
    ComplainAboutFile("read", path, read_error);
    return false;
  }
  // CopyStream returns 0 on a failed write, so write errors surface here. The seek to the end lets
  // ftello give the size.
  if (std::fflush(copy) != 0 || std::ferror(copy) || fseeko(copy, 0, SEEK_END) != 0) {
    Complain("cannot make a temporary copy of '%s': %s", path.c_str(), std::strerror(errno));
    return false;
  }
  size_ = static_cast<uint64_t>(ftello(copy));
  std::rewind(copy);
  return true;
}

bool FileSource::Read(uint8_t* out, size_t size, std::string* error) {
  // A short read is a failure, so callers must not ask for more than what is left of Size().
  if (std::fread(out, 1, size, file_) == size) return true;
  if (std::ferror(file_)) {
    *error = Reason("read", path_, errno);
  } else {
    *error = "'" + path_ + "' became shorter while it was being read";
  }
  return false;
}

bool FileSource::Rewind(std::string* error) {
  if (fseeko(file_, 0, SEEK_SET) == 0) return true;
  *error = Reason("read", path_, errno);
  return false;
}

bool FileOutput::Fail(std::string* error) const {
  *error = Reason("write", name_, errno != 0 ? errno : EIO);
  return false;
}

bool FileOutput::Write(const uint8_t* data, size_t size, std::string* error) {
  if (size != 0 && std::fwrite(data, 1, size, stream_) != size) return Fail(error);
  offset_ += size;
  // end_ never shrinks here: after 100 bytes, a Seek to 10 and 20 more bytes, offset_ is 30 and
  // end_ still 100.
  if (offset_ > end_) end_ = offset_;
  return true;
}

bool FileOutput::Seek(uint64_t offset, std::string* error) {
  // fseeko: a 64-bit offset where long may be narrower.
  if (fseeko(stream_, static_cast<off_t>(offset), SEEK_SET) != 0) return Fail(error);
  offset_ = offset;
  return true;
}

bool FileOutput::Truncate(std::string* error) {
  if (end_ == offset_) return true;
  // ftruncate acts on the descriptor, behind stdio's buffer; bytes still buffered must reach the
  // file first.
  if (std::fflush(stream_) != 0) return Fail(error);
  if (ftruncate(fileno(stream_), static_cast<off_t>(offset_)) != 0) return Fail(error);
  end_ = offset_;
  return true;
}

bool IsRegularFile(std::FILE* stream) {
  struct stat info;
  return fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

int CopyStream(std::FILE* from, std::FILE* to) {
  static unsigned char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
    if (std::fwrite(buffer, 1, got, to) != got) return 0;  // the caller sees to's error
  }
  return std::ferror(from) ? (errno != 0 ? errno : EIO) : 0;
}
