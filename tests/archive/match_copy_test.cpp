// Match copies in the window against a byte-by-byte reference copy: every distance from 1
// to 40 (and long ones, up to a source 17 to 0 bytes ahead of the target), every length up
// to the longest match, in the middle of the window, ending at its end, across its end, and
// with a source that wraps. The window is exactly 1 MiB, so in the sanitizer build a block
// copy that reads or writes one byte past it fails too.
#include "archive/match_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/reader_state.h"

namespace {

constexpr uint32_t LongestMatch = 260;  // 224 + 31 + 3 + 2

void ReferenceCopy(std::vector<uint8_t>& window, uint32_t dst, uint32_t length, uint32_t distance) {
  for (uint32_t i = 0; i < length; i++) {
    window[(dst + i) & WindowMask] = window[(dst + i - distance) & WindowMask];
  }
}

TEST(MatchCopy, AgreesWithTheByteByByteCopy) {
  std::vector<uint8_t> pristine(WindowSize);
  uint32_t seed = 2024;
  for (uint8_t& b : pristine) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  std::vector<uint8_t> window = pristine;
  std::vector<uint8_t> expected = pristine;

  std::vector<uint32_t> distances;
  for (uint32_t d = 1; d <= 40; d++) distances.push_back(d);
  for (uint32_t d : {0u, 255u, 256u, 4096u, WindowSize - 300, WindowSize - 17, WindowSize - 16,
                     WindowSize - 15, WindowSize - 8, WindowSize - 7, WindowSize - 1, WindowSize}) {
    distances.push_back(d);
  }
  int failures = 0;
  for (uint32_t length = 0; length <= LongestMatch; length++) {
    const uint32_t places[] = {
        100000,                       // the middle of the window
        WindowSize - length,          // ending at the window's end
        WindowSize - length / 2 - 1,  // across the window's end
        3,                            // just after its start: most sources wrap
    };
    for (uint32_t dst : places) {
      for (uint32_t distance : distances) {
        CopyMatchBytes(window.data(), dst, length, distance);
        ReferenceCopy(expected, dst, length, distance);
        // The copy and 64 bytes on either side: nothing outside the match may change.
        for (uint32_t i = 0; i < length + 128; i++) {
          uint32_t at = (dst - 64 + i) & WindowMask;
          if (window[at] != expected[at] && ++failures <= 5) {
            ADD_FAILURE() << "length " << length << ", distance " << distance << ", at " << dst
                          << ": byte " << at << " differs";
          }
          window[at] = expected[at] = pristine[at];
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
