// The look of ExtractFileChecked at the first bytes of the wanted entry, for the code that
// fills its output block.
#pragma once

#include <cstdint>
#include <functional>

// A look at the first bytes of an entry: the bytes decoded so far from its start, and their
// count. Returns whether the extraction is to go on.
using FirstBytesCheck = std::function<bool(const uint8_t* bytes, uint32_t size)>;

// What an extraction's check wants: how many first bytes, the check itself until it has run,
// and whether it refused them. No check: every extraction goes on.
struct FirstBytesLook {
  uint32_t count = 0;
  const FirstBytesCheck* check = nullptr;
  bool refused = false;
};

struct ReaderState;

// After bytes have reached the output block: runs the check once the bytes it wants are
// there (at most once per extraction). False when it has refused them, which the log then
// says; the caller stops filling the block.
bool FirstBytesAccepted(ReaderState& reader);
