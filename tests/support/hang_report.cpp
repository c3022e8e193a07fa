/*
 * A watcher thread waits on a condition variable until the destructor sets done_ or the time runs
 * out, and in the second case it prints the stacks and aborts the process.
 */
#include "tests/support/hang_report.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tests/support/paths.h"

HangReport::HangReport(std::string what, int seconds) : what_(std::move(what)) {
  watcher_ = std::thread([this, seconds] { Watch(seconds); });
}

HangReport::~HangReport() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  done_changed_.notify_all();
  // The thread uses the mutex and the other members, so it must have ended before they are
  // destroyed.
  watcher_.join();
}

void HangReport::Watch(int seconds) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before sleeping as well, so a step that finishes before the watcher
    // gets here is not missed.
    if (done_changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
      return;
    }
  }
  std::fprintf(stderr, "%s has taken more than %d s; the stacks of its threads:\n", what_.c_str(),
               seconds);
  std::fflush(stderr);
  if (HaveProgram("gdb")) {
    // Where the system limits tracing to a process's ancestors, this one lets its gdb in.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    // The redirections apply left to right: the stacks go to standard error, then gdb's own
    // messages are dropped.
    std::string command = "gdb -p " + std::to_string(getpid()) +
                          " -batch -nx -ex 'thread apply all bt' 1>&2 2>/dev/null";
    RunCommand(command);
  } else {
    std::fprintf(stderr, "(gdb is not installed)\n");
  }
  std::abort();
}
