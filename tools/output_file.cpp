#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "tools/cli.h"

namespace {

// The temporary file being written, removed when the process is interrupted. One output at a
// time is being written by a command; a fixed buffer keeps the handler free of allocation.
char PendingTemporary[4096];

extern "C" void RemovePendingAndDie(int signal_number) {
  if (PendingTemporary[0] != '\0') unlink(PendingTemporary);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void WatchTemporary(const std::string& path) {
  if (path.size() >= sizeof PendingTemporary) return;
  std::memcpy(PendingTemporary, path.c_str(), path.size() + 1);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    std::signal(signal_number, RemovePendingAndDie);
  }
}

void ForgetTemporary() {
  PendingTemporary[0] = '\0';
}

// Creates a fresh file beside target, never one that exists already. Its mode is that of
// the target when there is one (a private file stays private), else the usual 0666 less the
// umask.
int CreateTemporaryBeside(const std::string& target, const struct stat* existing,
                          std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = target + ".zyt-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (existing != nullptr) fchmod(fd, existing->st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

bool OutputFile::Open(const std::string& target) {
  target_ = target;
  if (target == "-") {
    stream_ = stdout;
    is_stdout_ = true;
    return true;
  }
  struct stat info;
  bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    ComplainAboutFile("write", target, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: written as it is, there is nothing to replace.
    stream_ = std::fopen(target.c_str(), "wb");
    if (stream_ == nullptr) ComplainAboutFile("open", target, errno);
    return stream_ != nullptr;
  }
  int fd = CreateTemporaryBeside(target, exists ? &info : nullptr, &temporary_);
  if (fd < 0) {
    ComplainAboutFile("write", target, errno);  // the folder is missing or not writable
    temporary_.clear();
    return false;
  }
  WatchTemporary(temporary_);
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    int error = errno;
    close(fd);
    Discard();
    ComplainAboutFile("write", target, error);
    return false;
  }
  return true;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  if (size == 0 || std::fwrite(bytes, 1, size, stream_) == size) return true;
  if (write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
  return false;
}

bool OutputFile::Commit() {
  if (stream_ == nullptr) return false;
  if (is_stdout_) {
    stream_ = nullptr;
    bool flushed = FinishStandardOutput();  // reports a failed write too
    return flushed && write_error_ == 0;
  }
  errno = 0;
  bool ok = write_error_ == 0 && std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = write_error_ != 0 ? write_error_ : errno;
  if (ok && !temporary_.empty() && fsync(fileno(stream_)) != 0 && errno != EINVAL) {
    ok = false;
    error = errno;
  }
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  stream_ = nullptr;
  if (ok && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ComplainAboutFile("write", target_, error != 0 ? error : EIO);
    Discard();
    return false;
  }
  temporary_.clear();
  ForgetTemporary();
  return true;
}

void OutputFile::Discard() {
  if (stream_ != nullptr && !is_stdout_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
    ForgetTemporary();
  }
}

bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out;
  if (output == "-" || stat(output.c_str(), &out) != 0) return false;
  for (const std::string& input : inputs) {
    struct stat in;
    if (input == "-" || stat(input.c_str(), &in) != 0) continue;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      Complain("the output '%s' is the input '%s': refusing to overwrite it", output.c_str(),
               input.c_str());
      return true;
    }
  }
  return false;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
  bytes->clear();
  std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ComplainAboutFile("open", path, errno);
    return false;
  }
  struct stat info;
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    if (file != stdin) std::fclose(file);
    ComplainAboutFile("read", path, EISDIR);
    return false;
  }
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->insert(bytes->end(), buffer, buffer + got);
  }
  int error = std::ferror(file) ? errno : 0;
  if (file != stdin) std::fclose(file);
  if (error != 0) {
    ComplainAboutFile("read", path, error);
    return false;
  }
  return true;
}
