// The commands that need the sound layer live in the companion executable zyt-media, so that
// zyt itself loads no sound, graphics or windowing library. Here each of them starts
// zyt-media in zyt's place with the same arguments; its exit status is zyt's.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cli.h"
#include "tools/commands.h"

namespace {

// The folder that holds the running executable, with a trailing slash; empty when unknown.
std::string OwnFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<size_t>(slash + 1 - path)) : std::string();
}

// Beside zyt in the build tree; in lib/zyt/ of an installation.
std::vector<std::string> MediaToolCandidates() {
  const std::string folder = OwnFolder();
  return {folder + "zyt-media", folder + "../lib/zyt/zyt-media"};
}

// Replaces this process by zyt-media running `command` with the arguments it was given.
// Returns only when zyt-media cannot be started.
int RunMediaTool(const char* command, const CommandLine& args) {
  std::vector<char*> arguments;
  arguments.push_back(const_cast<char*>("zyt"));
  arguments.push_back(const_cast<char*>(command));
  for (int i = 0; i < args.raw_argc; ++i) arguments.push_back(args.raw_argv[i]);
  arguments.push_back(nullptr);

  std::fflush(nullptr);
  int reason = ENOENT;
  for (const std::string& candidate : MediaToolCandidates()) {
    execv(candidate.c_str(), arguments.data());
    if (errno != ENOENT) reason = errno;
  }
  Complain("%s: cannot start zyt-media, which loads modules for zyt: %s", command,
           std::strerror(reason));
  return 1;
}

}  // namespace

int MusicCommand(const CommandLine& args) {
  return RunMediaTool("music", args);
}

int PackCommand(const CommandLine& args) {
  return RunMediaTool("pack", args);
}

int CheckCommand(const CommandLine& args) {
  return RunMediaTool("check", args);
}
