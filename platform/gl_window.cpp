#include "platform/gl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>

namespace {
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;
SDL_DisplayMode SavedMode{};
bool ModeSwitched = false;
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

void SwapGLWindow() {
  if (Window != nullptr) SDL_GL_SwapWindow(Window);
  if (Context != nullptr) glFinish();
}

void ReleaseGLContext() {
  if (Context == nullptr) return;
  SDL_GL_MakeCurrent(Window, nullptr);
  SDL_GL_DeleteContext(Context);
  Context = nullptr;
}

void CloseGLWindow() {
  ReleaseGLContext();
  if (Window == nullptr) return;
  SDL_DestroyWindow(Window);
  Window = nullptr;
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
  if (SDL_SetWindowDisplayMode(Window, &closest) != 0) return false;
  if (SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN) != 0) return false;
  ModeSwitched = true;
  return true;
}

bool DisplayModeSwitched() {
  return ModeSwitched;
}

bool WindowIsFullScreen() {
  return Window != nullptr && (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RestoreDisplayMode() {
  if (!ModeSwitched) return;
  // Leaving full screen puts the desktop's own mode back.
  if (Window != nullptr) SDL_SetWindowFullscreen(Window, 0);
  ModeSwitched = false;
}

bool ReadFramePixels(int32_t width, int32_t height, uint8_t* rgba) {
  if (Context == nullptr) return false;
  // The back buffer keeps the frame just presented on the drivers the viewer runs on here
  // (Mesa through X11 or off screen): reading it after the swap gives what was shown.
  glFinish();
  while (glGetError() != GL_NO_ERROR) {
  }  // errors of earlier drawing are not this read's
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}
