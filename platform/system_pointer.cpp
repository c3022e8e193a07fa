/*
 * Asks the X server for the pointer's place in a window, leaving x and y untouched on failure.
 */
#include "platform/system_pointer.h"

#include <SDL_syswm.h>

bool QuerySystemPointer(SDL_Window* window, int32_t& x, int32_t& y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless info already carries the caller's SDL version.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return false;
  // An SDL built with X11 may still run on Wayland, where info.info.x11 is not valid.
  if (info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root = 0;
  ::Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int buttons = 0;
  if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                    &windowX, &windowY, &buttons) == 0) {
    return false;  // the pointer is on another screen
  }
  x = windowX;
  y = windowY;
  return true;
#else
  (void)window;
  (void)x;
  (void)y;
  return false;
#endif
}
