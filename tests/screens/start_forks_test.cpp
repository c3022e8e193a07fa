// The viewer forks only while it is the process's only thread. Its video system's start
// forks a helper when no session bus is known (the desktop bus library launches one and
// waits for its answer); a fork while the extraction worker runs could leave that child
// waiting for ever on a lock the worker held, such as the allocator's, and start-up with it.
// A preloaded probe (tests/support/fork_probe.c) logs how many threads each fork saw.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

TEST(StartForks, OnlyWhileTheViewerIsOneThread) {
  std::string folder = MakeTempDir("start_forks");
  std::string log = folder + "/forks.txt";
  std::string script = folder + "/quit.txt";
  std::ofstream(script) << "frames 1\nquit\n";
  // No session bus is known, so the bus library launches one, as on a machine with none.
  std::string command = std::string("cd '") + ZYT_TEST_PACK_DIR +
                        "/out' && env -u DBUS_SESSION_BUS_ADDRESS" +
                        " -u XDG_RUNTIME_DIR ZYT_FORK_LOG='" + log + "'" +
                        PreloadSettings(ZYT_FORK_PROBE) + " TMPDIR='" + folder + "' timeout 120 '" +
                        ZYT_VIEWER_PATH + "' --script '" + script + "' . 2>&1";
  std::string said;
  ASSERT_EQ(RunCommand(command, &said), 0) << said;

  std::vector<std::string> forks;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) forks.push_back(line);
  if (forks.empty()) GTEST_SKIP() << "nothing forked in this start (a session bus was found)";
  for (const std::string& fork : forks) EXPECT_EQ(fork, "threads 1");
}

}  // namespace
