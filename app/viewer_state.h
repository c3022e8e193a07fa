// The viewer's state as a scripted run prints it and `expect` lines test it: one JSON object
// whose keys are listed in ViewerStateKeys, always in that order.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/state_json.h"

// The top-level keys, in the order printed: frame, time, screen, screen_name, cursor,
// buttons, last_action, module, order, row, paused, gallery_row, picture, zoom, offset,
// scroll, scroll_bottom, lit, arrow, comment, keys, quit_return, running.
bool IsViewerStateKey(std::string_view key);

// The state after `frames` frames; running is false once the quit request has ended the loop.
StateJson ViewerState(uint64_t frames, bool running);
