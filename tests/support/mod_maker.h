// Four-channel MOD files made byte by byte, for tests that need a module of an exact shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One effect on one row: the channel it is on, its command and its parameter (MOD effects:
// 0x0D pattern break, 0x0F speed below 32 or tempo from 32 on, ...). A note of sample 1 may
// sound with it.
struct ModCell {
  uint32_t row;
  uint32_t channel;
  uint8_t effect;
  uint8_t parameter;
  bool note = false;
};

// A module of one pattern per order, order i playing pattern i, with one short looping
// sample. `title` is stored as its bytes (at most 20).
std::vector<unsigned char> MakeMod(const std::string& title,
                                   const std::vector<std::vector<ModCell>>& patterns);

// The module of the playlist's end test: two orders at 250 beats per minute (ticks of 10 ms).
// Order 0 plays 16 rows at 6 ticks each; order 1 plays a single row of a single tick and
// ends the song.
std::vector<unsigned char> MakeModWithOneTickLastOrder(const std::string& title);
