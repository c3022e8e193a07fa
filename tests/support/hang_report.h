// A report for a step of a test process that never ends: when the step is still under way
// after its time, the stacks of every thread of the process go to standard error (through gdb,
// where it is installed) and the process aborts. A test run's time limit would only kill the
// process and leave nothing to say where it stood.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class HangReport {
 public:
  // Watches from now until destruction; `what` names the step in the report.
  HangReport(std::string what, int seconds);
  ~HangReport();
  HangReport(const HangReport&) = delete;
  HangReport& operator=(const HangReport&) = delete;

 private:
  void Watch(int seconds);

  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread watcher_;
};
