#include "files/careful_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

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

std::string FileFailure::Text() const {
  return "cannot " + action + " '" + path + "': " + std::strerror(error != 0 ? error : EIO);
}

CarefulOutput::~CarefulOutput() {
  Discard();
}

bool CarefulOutput::Fail(const char* action, int error) {
  failure_ = FileFailure{action, is_stdout_ ? "standard output" : target_, error};
  return false;
}

bool CarefulOutput::Open(const std::string& target) {
  target_ = target;
  failure_ = FileFailure{};
  write_error_ = 0;
  if (target == "-") {
    stream_ = stdout;
    is_stdout_ = true;
    return true;
  }
  struct stat info;
  bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Fail("write", EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: written as it is, there is nothing to replace.
    stream_ = std::fopen(target.c_str(), "wb");
    return stream_ != nullptr || Fail("open", errno);
  }
  int fd = CreateTemporaryBeside(target, exists ? &info : nullptr, &temporary_);
  if (fd < 0) {
    int error = errno;  // the folder is missing or not writable
    temporary_.clear();
    return Fail("write", error);
  }
  WatchTemporary(temporary_);
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    int error = errno;
    close(fd);
    Discard();
    return Fail("write", error);
  }
  return true;
}

bool CarefulOutput::Write(const void* bytes, size_t size) {
  if (size == 0 || std::fwrite(bytes, 1, size, stream_) == size) return true;
  if (write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
  return false;
}

bool CarefulOutput::Commit() {
  if (stream_ == nullptr) return false;
  errno = 0;
  bool ok = write_error_ == 0 && std::fflush(stream_) == 0 && !std::ferror(stream_);
  int error = write_error_ != 0 ? write_error_ : errno;
  if (is_stdout_) {
    stream_ = nullptr;
    return ok || Fail("write to", error);
  }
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
    Discard();
    return Fail("write", error);
  }
  temporary_.clear();
  ForgetTemporary();
  return true;
}

void CarefulOutput::Discard() {
  if (stream_ != nullptr && !is_stdout_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
    ForgetTemporary();
  }
}

const std::string* InputTheOutputIs(const std::string& output,
                                    const std::vector<std::string>& inputs) {
  struct stat out;
  if (output == "-" || stat(output.c_str(), &out) != 0) return nullptr;
  for (const std::string& input : inputs) {
    struct stat in;
    if (input == "-" || stat(input.c_str(), &in) != 0) continue;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) return &input;
  }
  return nullptr;
}
