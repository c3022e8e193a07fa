#include "platform/buffer_age.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/picture_target.h"

namespace {

// The window system's calls, looked up in the libraries already loaded (GLX in the OpenGL
// library the program links, EGL where SDL loaded it), so that neither is needed by name.
constexpr int GlxBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
constexpr int EglBufferAge = 0x313D;      // EGL_BUFFER_AGE_EXT
constexpr int EglDraw = 0x3059;           // EGL_DRAW
constexpr int EglExtensions = 0x3055;     // EGL_EXTENSIONS

using GlxCurrent = void* (*)();
using GlxExtensions = const char* (*)(void*, int);
using GlxQueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
using EglCurrent = void* (*)();
using EglCurrentSurface = void* (*)(int);
using EglQueryString = const char* (*)(void*, int);
using EglQuerySurface = unsigned (*)(void*, void*, int, int*);

template <typename Function>
Function Lookup(const char* name) {
  void* found = dlsym(RTLD_DEFAULT, name);
  if (found == nullptr) {
    // SDL opens EGL for itself, without making its names global.
    static void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (egl != nullptr) found = dlsym(egl, name);
  }
  return reinterpret_cast<Function>(found);
}

// True when the space-separated list names the extension.
bool Names(const char* list, const char* extension) {
  if (list == nullptr) return false;
  size_t length = std::strlen(extension);
  for (const char* at = std::strstr(list, extension); at != nullptr;
       at = std::strstr(at + 1, extension)) {
    bool starts = at == list || at[-1] == ' ';
    bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// The age through GLX; false when the current context is not a GLX one or GLX does not say.
bool GlxAge(uint32_t& age) {
  auto currentContext = Lookup<GlxCurrent>("glXGetCurrentContext");
  auto currentDisplay = Lookup<GlxCurrent>("glXGetCurrentDisplay");
  auto currentDrawable = Lookup<unsigned long (*)()>("glXGetCurrentDrawable");
  auto extensions = Lookup<GlxExtensions>("glXQueryExtensionsString");
  auto query = Lookup<GlxQueryDrawable>("glXQueryDrawable");
  auto currentScreen = Lookup<int (*)(void*)>("XDefaultScreen");
  if (currentContext == nullptr || currentDisplay == nullptr || currentDrawable == nullptr ||
      extensions == nullptr || query == nullptr || currentContext() == nullptr) {
    return false;
  }
  void* display = currentDisplay();
  int screen = currentScreen != nullptr ? currentScreen(display) : 0;
  if (!Names(extensions(display, screen), "GLX_EXT_buffer_age")) return false;
  unsigned int value = 0;
  query(display, currentDrawable(), GlxBackBufferAge, &value);
  age = value;
  return true;
}

// The age through EGL; false when the current context is not an EGL one or EGL does not say.
bool EglAge(uint32_t& age) {
  auto currentContext = Lookup<EglCurrent>("eglGetCurrentContext");
  auto currentDisplay = Lookup<EglCurrent>("eglGetCurrentDisplay");
  auto currentSurface = Lookup<EglCurrentSurface>("eglGetCurrentSurface");
  auto queryString = Lookup<EglQueryString>("eglQueryString");
  auto querySurface = Lookup<EglQuerySurface>("eglQuerySurface");
  if (currentContext == nullptr || currentDisplay == nullptr || currentSurface == nullptr ||
      queryString == nullptr || querySurface == nullptr || currentContext() == nullptr) {
    return false;
  }
  void* display = currentDisplay();
  if (!Names(queryString(display, EglExtensions), "EGL_EXT_buffer_age")) return false;
  int value = 0;
  if (querySurface(display, currentSurface(EglDraw), EglBufferAge, &value) == 0) return false;
  age = value > 0 ? static_cast<uint32_t>(value) : 0;
  return true;
}

}  // namespace

uint32_t BackBufferAge() {
  if (PictureTargetActive()) return 1;
  uint32_t age = 0;
  if (GlxAge(age) || EglAge(age)) return age;
  return 0;
}
