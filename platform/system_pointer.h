// The system's pointer asked of the display server itself. SDL stops tracking the pointer's
// position while it is captured for relative motion, yet a device that places the pointer
// (a tablet, a remote desktop, a virtual machine's pointer, a synthetic move) still moves it.
#pragma once

#include <SDL.h>

#include <cstdint>

// The pointer in window's units from its top-left corner. False where the display server
// cannot be asked (no X11 window).
bool QuerySystemPointer(SDL_Window* window, int32_t& x, int32_t& y);
