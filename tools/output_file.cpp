/*
 * Puts the tool's error messages around the shared output class, and adds the input checks and
 * whole-file reading that commands use beside it.
 */
#include "tools/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tools/cli.h"

bool OutputFile::Open(const std::string& target) {
  if (CarefulOutput::Open(target)) return true;
  Complain("%s", Failure().Text().c_str());
  return false;
}

bool OutputFile::Commit() {
  // Without an open stream this fails silently.
  if (Stream() == nullptr) return false;
  if (IsStandardOutput()) {
    bool written = CarefulOutput::Commit();
    // Standard output's failure is said once, by the tool's own check of it.
    return FinishStandardOutput() && written;
  }
  if (CarefulOutput::Commit()) return true;
  Complain("%s", Failure().Text().c_str());
  return false;
}

bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
  const std::string* input = InputTheOutputIs(output, inputs);
  if (input == nullptr) return false;
  Complain("the output '%s' is the input '%s': refusing to overwrite it", output.c_str(),
           input->c_str());
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
  bytes->clear();
  std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ComplainAboutFile("open", path, errno);
    return false;
  }
  // On Linux fopen can open a directory for reading, so it is caught here, before the first read.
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
  // errno is saved before fclose, which may change it. Bytes read before an error stay in the
  // vector, so its contents count only when true is returned.
  int error = std::ferror(file) ? errno : 0;
  if (file != stdin) std::fclose(file);
  if (error != 0) {
    ComplainAboutFile("read", path, error);
    return false;
  }
  return true;
}
