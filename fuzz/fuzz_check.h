// What a fuzz target does when a promise of the code under test is broken.
#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run with a message: libFuzzer records the input as a crash.
[[noreturn]] inline void FuzzFailure(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
