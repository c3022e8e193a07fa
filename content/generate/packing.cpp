/*
 * Makes the two archives by running the zyt program once for each on staged files, and waits for
 * each run to end. The interface archive comes first, and if it fails the pack archive is not
 * attempted.
 */
#include "content/generate/packing.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "content/generate/catalogue.h"
#include "content/generate/staging.h"

extern char** environ;

namespace {

// Runs a program with its arguments (no shell, so names with spaces and backslashes pass
// as they are); true when it exits with status 0.
bool Run(const std::vector<std::string>& args) {
  // Holds pointers into args, which must stay unchanged until the spawn; the closing null marks
  // the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  // posix_spawn does not search PATH, so args[0] must be a usable path; it returns an error
  // number, not -1.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "zytgen: cannot run %s\n", args[0].c_str());
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // The exit status means something only after a normal exit, so death by a signal counts as
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Create(const std::string& zyt, const std::string& archive, bool solid, Archive which,
            const std::vector<std::string>& names, const std::string& staging) {
  std::vector<std::string> args = {zyt, "create", archive, "--method", "normal"};
  if (solid) args.push_back("--solid");
  args.push_back("--audio");
  args.push_back("auto");
  for (const std::string& name : names)
    args.push_back(name + "=" + StagingPath(staging, which, name));
  if (Run(args)) return true;
  std::fprintf(stderr, "zytgen: zyt create %s failed\n", archive.c_str());
  return false;
}

}  // namespace

bool MakeArchives(const std::string& zyt, const std::string& staging, const std::string& out) {
  std::error_code error;
  std::filesystem::create_directories(out, error);
  return Create(zyt, out + "/iface.dat", false, Archive::Interface, InterfaceEntries(), staging) &&
         Create(zyt, out + "/varoroz1.rar", true, Archive::Pack, PackEntries(), staging);
}
