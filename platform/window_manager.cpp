#include "platform/window_manager.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window that property `check` of `window` names, or 0 when it names none.
::Window NamedWindow(Display* display, ::Window window, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) != Success) {
    return 0;
  }
  ::Window named = 0;
  if (data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<::Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return named;
}
#endif

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return true;
  if (info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A manager leaves the property on the root window when it ends; only a child window that
  // names itself too is a manager that runs now.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  ::Window root = DefaultRootWindow(display);
  ::Window child = NamedWindow(display, root, check);
  return child != 0 && NamedWindow(display, child, check) == child;
#else
  (void)window;
  return true;
#endif
}
