// Whether a window manager runs on the window's display.
#pragma once

#include <SDL.h>

// True when a window manager that follows the freedesktop.org conventions announces itself
// on the root window of the window's X11 display (its _NET_SUPPORTING_WM_CHECK window names
// itself in turn). True as well where the display server cannot be asked (not X11): there
// the window system does its own managing.
bool WindowManagerRuns(SDL_Window* window);
