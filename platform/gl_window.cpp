#include "platform/gl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

namespace {
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;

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
}  // namespace

bool InitVideo() {
  // The X11 window class the window carries; SDL's X11 driver reads it from the environment.
  setenv("SDL_VIDEO_X11_WMCLASS", WindowClassName, 0);
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

bool OpenGLWindow(int32_t width, int32_t height) {
  RequestPixelFormat();
  Window = SDL_CreateWindow(WindowTitle, 0, 0, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (Window == nullptr) return false;
  Context = SDL_GL_CreateContext(Window);
  if (Context == nullptr) return false;
  SDL_GL_MakeCurrent(Window, Context);
  SDL_GL_SetSwapInterval(1);
  return true;
}

void SwapGLWindow() {
  if (Window != nullptr) SDL_GL_SwapWindow(Window);
  if (Context != nullptr) glFinish();
}

void CloseGLWindow() {
  if (Context != nullptr) {
    SDL_GL_MakeCurrent(Window, nullptr);
    SDL_GL_DeleteContext(Context);
    Context = nullptr;
  }
  if (Window != nullptr) {
    SDL_DestroyWindow(Window);
    Window = nullptr;
  }
}

bool HasGLContext() {
  return Context != nullptr;
}

const char* VideoError() {
  return SDL_GetError();
}
