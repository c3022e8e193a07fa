/*
 * Gives tests their paths, file access and shell commands. MakeTempDir notes each directory in one
 * static list, whose destructor clears them away at process exit, depending on the result of the
 * test run. HaveProgram asks the shell through RunCommand and goes by the exit status.
 */
#include "tests/support/paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

std::string FixturePath(const std::string& relative) {
  return std::string(ZYT_FIXTURE_DIR) + "/" + relative;
}

std::string ToolPath() {
  return ZYT_TOOL_PATH;
}

namespace {

// The directories this process made. Its static lifetime ends after the tests have run, when
// their result is known.
class MadeDirs {
 public:
  void Add(const std::filesystem::path& dir) { dirs_.push_back(dir); }
  ~MadeDirs() {
    if (!::testing::UnitTest::GetInstance()->Passed()) return;
    for (const std::filesystem::path& dir : dirs_) {
      std::error_code ignored;
      // The error_code overload reports a failed removal without throwing, which in a destructor
      // would end the process.
      std::filesystem::remove_all(dir, ignored);
    }
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

MadeDirs& Made() {
  static MadeDirs made;
  return made;
}

}  // namespace

std::string MakeTempDir(const std::string& tag) {
  std::filesystem::path dir = std::filesystem::current_path() / ("tmp-" + tag);
  // Clears what an earlier run left under the same tag. Tags must differ between tests that share
  // a current directory, or one empties the other's.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Made().Add(dir);
  return dir.string();
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t n;
  // The pipe is read to its end even when the output is not wanted, so the command never blocks on
  // a full pipe. Output is appended to what the string already holds.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    if (output != nullptr) output->append(buffer, n);
  }
  int status = pclose(pipe);
  // A command killed by a signal has no exit status and also gives -1.
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool HaveProgram(const std::string& name) {
  return RunCommand("command -v '" + name + "' >/dev/null 2>&1") == 0;
}

std::string PreloadSettings(const std::string& probe) {
  // The shell expands this: with ASAN_OPTIONS set to "a=1" the value becomes
  // "a=1:verify_asan_link_order=0", and when it is unset or empty no stray colon is left.
  return " LD_PRELOAD='" + probe + "'" +
         " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
}
