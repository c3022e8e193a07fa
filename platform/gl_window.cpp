#include "platform/gl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>

#include "platform/picture_target.h"
#include "platform/system_pointer.h"
#include "platform/window_manager.h"

namespace {
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;
SDL_DisplayMode SavedMode{};
int32_t PictureWidth = 0;  // the size the program draws in, whatever the window's size
int32_t PictureHeight = 0;
bool ModeSwitched = false;
// Full screen by covering the display, with no window manager to ask (SwitchDisplayMode).
bool CoversDisplay = false;
DisplayChoice Chosen = DisplayChoice::Automatic;

void RequestPixelFormat() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // OpenGL 1.1 immediate mode needs a compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

// The choice in force: ZYT_WINDOWED=1 stands for Window when nothing was chosen.
DisplayChoice EffectiveChoice() {
  if (Chosen != DisplayChoice::Automatic) return Chosen;
  const char* windowed = std::getenv("ZYT_WINDOWED");
  if (windowed != nullptr && std::strcmp(windowed, "1") == 0) return DisplayChoice::Window;
  return DisplayChoice::Automatic;
}

// The window's size in pixels, which may differ from its size in the pointer's units.
void DrawableSize(int32_t& width, int32_t& height) {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(Window, &w, &h);
  width = w;
  height = h;
}
}  // namespace

bool InitVideo() {
  // SDL's X11 driver takes the window class from the environment.
  setenv("SDL_VIDEO_X11_WMCLASS", WindowClassName, 0);
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

bool DisplayIsVisible() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool OpenGLWindow(int32_t width, int32_t height) {
  if (Window == nullptr) {
    RequestPixelFormat();
    Window = SDL_CreateWindow(WindowTitle, 0, 0, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (Window == nullptr) return false;
    PictureWidth = width;
    PictureHeight = height;
    SDL_RaiseWindow(Window);
  }
  if (Context == nullptr) {
    Context = SDL_GL_CreateContext(Window);
    if (Context == nullptr) return false;
    SDL_GL_SetSwapInterval(1);
  }
  SDL_GL_MakeCurrent(Window, Context);
  return true;
}

void SetWindowIcon(const uint8_t* rgba, int32_t width, int32_t height) {
  if (Window == nullptr) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                         32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(Window, icon);
  SDL_FreeSurface(icon);
}

std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return "";
  std::string folder = base;
  SDL_free(base);
  return folder;
}

void SwapGLWindow() {
  if (Window != nullptr && PictureTargetActive()) {
    int32_t width = 0;
    int32_t height = 0;
    DrawableSize(width, height);
    CopyPictureToWindow(width, height);
  }
  if (Window != nullptr) SDL_GL_SwapWindow(Window);
  if (Context != nullptr) glFinish();
}

void ReleaseGLContext() {
  if (Context == nullptr) return;
  SDL_GL_MakeCurrent(Window, Context);
  DeletePictureTarget();
  SDL_GL_MakeCurrent(Window, nullptr);
  SDL_GL_DeleteContext(Context);
  Context = nullptr;
}

void CloseGLWindow() {
  ReleaseGLContext();
  if (Window == nullptr) return;
  SDL_DestroyWindow(Window);
  Window = nullptr;
  CoversDisplay = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool HasGLContext() {
  return Context != nullptr;
}

const char* VideoError() {
  return SDL_GetError();
}

void HideSystemCursor() {
  SDL_ShowCursor(SDL_DISABLE);
}

void ChooseDisplay(DisplayChoice choice) {
  Chosen = choice;
}

bool ReadDisplayMode() {
  return SDL_GetDesktopDisplayMode(0, &SavedMode) == 0;
}

bool SwitchDisplayMode(int32_t width, int32_t height) {
  DisplayChoice choice = EffectiveChoice();
  if (Window == nullptr || choice == DisplayChoice::Window || choice == DisplayChoice::Scale) {
    return false;
  }
  // The same depth and refresh rate, another size. Only an exact size will do: a larger mode
  // would show the 800 x 600 picture in a corner of a bigger screen.
  SDL_DisplayMode wanted = SavedMode;
  wanted.w = width;
  wanted.h = height;
  SDL_DisplayMode closest;
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return false;
  if (closest.w != width || closest.h != height) return false;
  // The display already runs at that size and no window manager runs: the borderless window
  // at (0, 0) covers the display as it is, with nothing to switch and nobody to ask (asking
  // for full screen would wait in vain for a manager's answer).
  if (SavedMode.w == width && SavedMode.h == height && !WindowManagerRuns(Window)) {
    CoversDisplay = true;
    ModeSwitched = true;
    return true;
  }
  if (SDL_SetWindowDisplayMode(Window, &closest) != 0) return false;
  if (SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) != 0) return false;
  ModeSwitched = true;
  return true;
}

bool ScalePictureToDisplay() {
  if (Window == nullptr || Context == nullptr || ModeSwitched) return false;
  if (!CreatePictureTarget(PictureWidth, PictureHeight)) return false;
  if (EffectiveChoice() == DisplayChoice::Window) {
    // A window the user may move and resize, framed by the window manager.
    SDL_SetWindowBordered(Window, SDL_TRUE);
    SDL_SetWindowResizable(Window, SDL_TRUE);
    SDL_SetWindowMinimumSize(Window, PictureWidth / 4, PictureHeight / 4);
  } else {
    // The borderless window is first made as large as the display itself, which is all it
    // takes where no window manager runs; a window manager then makes it full screen, above
    // its panels.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(Window), &bounds) == 0) {
      SDL_SetWindowPosition(Window, bounds.x, bounds.y);
      SDL_SetWindowSize(Window, bounds.w, bounds.h);
    }
    if (WindowManagerRuns(Window)) {
      SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      CoversDisplay = true;  // nobody to ask, and nothing left to do
    }
  }
  return true;
}

void PictureSize(int32_t& width, int32_t& height) {
  width = PictureWidth;
  height = PictureHeight;
}

bool PictureIsScaled() {
  return PictureTargetActive();
}

bool PicturePointUnderPointer(int32_t& x, int32_t& y) {
  if (Window == nullptr || SDL_GetMouseFocus() != Window) return false;
  int pointerX = 0;
  int pointerY = 0;
  SDL_GetMouseState(&pointerX, &pointerY);
  // The pointer counts in the window's units, the picture lies in its pixels.
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(Window, &windowWidth, &windowHeight);
  int32_t width = PictureWidth;
  int32_t height = PictureHeight;
  if (PictureTargetActive()) DrawableSize(width, height);
  if (windowWidth > 0 && windowHeight > 0) {
    pointerX = static_cast<int>(int64_t{pointerX} * width / windowWidth);
    pointerY = static_cast<int>(int64_t{pointerY} * height / windowHeight);
  }
  PictureFit fit = FitPicture(PictureWidth, PictureHeight, width, height);
  PicturePointAt(fit, PictureWidth, PictureHeight, height, pointerX, pointerY, x, y);
  return true;
}

bool SystemPointerInWindow(int32_t& x, int32_t& y) {
  return QuerySystemPointer(Window, x, y);
}

void PlacePointerAt(int32_t x, int32_t y) {
  if (Window == nullptr) return;
  int32_t width = PictureWidth;
  int32_t height = PictureHeight;
  if (PictureTargetActive()) DrawableSize(width, height);
  PictureFit fit = FitPicture(PictureWidth, PictureHeight, width, height);
  if (fit.width <= 0 || fit.height <= 0) return;
  int32_t top = height - (fit.y + fit.height);
  // The middle of the screen pixels that show picture pixel (x, y), in window units.
  double pixelX = fit.x + (x + 0.5) * fit.width / PictureWidth;
  double pixelY = top + (y + 0.5) * fit.height / PictureHeight;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(Window, &windowWidth, &windowHeight);
  if (width > 0 && height > 0) {
    pixelX = pixelX * windowWidth / width;
    pixelY = pixelY * windowHeight / height;
  }
  SDL_WarpMouseInWindow(Window, static_cast<int>(pixelX), static_cast<int>(pixelY));
}

bool DisplayModeSwitched() {
  return ModeSwitched;
}

uint32_t DisplayRefreshRate() {
  int display = Window != nullptr ? SDL_GetWindowDisplayIndex(Window) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
}

bool WindowIsFullScreen() {
  if (Window == nullptr) return false;
  return CoversDisplay || (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RestoreDisplayMode() {
  // Leaving full screen puts the desktop's own mode back.
  if (Window != nullptr && !CoversDisplay && WindowIsFullScreen()) {
    SDL_SetWindowFullscreen(Window, 0);
  }
  CoversDisplay = false;
  ModeSwitched = false;
}

bool ReadFramePixels(int32_t width, int32_t height, uint8_t* rgba) {
  if (Context == nullptr) return false;
  // Reads from what frames draw into: the picture target when the picture is scaled, else
  // the window's back buffer, which keeps the frame just presented on the drivers the viewer
  // runs on here (Mesa through X11 or off screen).
  glFinish();
  while (glGetError() != GL_NO_ERROR) {
  }  // errors of earlier drawing are not this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}
