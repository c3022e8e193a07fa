// A probe that the frame-hash tests preload into the viewer (LD_PRELOAD). Before each buffer
// swap it reads the window's back buffer, the image about to be presented, and appends its
// FNV-1a hash (64 bits, over the R, G, B bytes of every pixel, rows from the bottom) as one
// line of hexadecimal digits to the file ZYT_FRAME_HASHES names.
//
//   ZYT_FRAME_HASH_COUNT=n   ends the process (status 0) once n images were presented
//   ZYT_FRAME_HASH_UNTIL=h   ends it one image after the image whose hash is h
//
// The window's own framebuffer is read whether or not the program draws offscreen first.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*SwapFunction)(void*);
typedef void (*GetWindowSizeFunction)(void*, int*, int*);
typedef void* (*ProcAddressFunction)(const char*);
typedef void (*ReadPixelsFunction)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*GetIntegerFunction)(unsigned, int*);
typedef void (*BindFramebufferFunction)(unsigned, unsigned);
typedef void (*PixelStoreFunction)(unsigned, int);

enum {
  GlRgb = 0x1907,
  GlUnsignedByte = 0x1401,
  GlPackAlignment = 0x0D05,
  GlReadFramebuffer = 0x8CA8,
  GlReadFramebufferBinding = 0x8CAA,
  GlReadBuffer = 0x0C02,
  GlBack = 0x0405,
};

static long Presented;
static int StopAfterNext;

static void* Next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (f == NULL) {
    fprintf(stderr, "frame hash probe: no %s\n", name);
    _exit(70);
  }
  return f;
}

static uint64_t Fnv1a(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < count; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The hash of the window's back buffer, width x height pixels.
static uint64_t BackBufferHash(int width, int height) {
  ProcAddressFunction proc = (ProcAddressFunction)Next("SDL_GL_GetProcAddress");
  ReadPixelsFunction readPixels = (ReadPixelsFunction)proc("glReadPixels");
  GetIntegerFunction getInteger = (GetIntegerFunction)proc("glGetIntegerv");
  BindFramebufferFunction bind = (BindFramebufferFunction)proc("glBindFramebuffer");
  PixelStoreFunction pixelStore = (PixelStoreFunction)proc("glPixelStorei");
  void (*readBuffer)(unsigned) = (void (*)(unsigned))proc("glReadBuffer");
  int framebuffer = 0, alignment = 4, buffer = GlBack;
  getInteger(GlReadFramebufferBinding, &framebuffer);
  getInteger(GlPackAlignment, &alignment);
  if (bind != NULL) bind(GlReadFramebuffer, 0);
  getInteger(GlReadBuffer, &buffer);
  readBuffer(GlBack);
  pixelStore(GlPackAlignment, 1);
  size_t size = (size_t)width * (size_t)height * 3;
  uint8_t* pixels = malloc(size);
  if (pixels == NULL) _exit(71);
  readPixels(0, 0, width, height, GlRgb, GlUnsignedByte, pixels);
  uint64_t hash = Fnv1a(pixels, size);
  free(pixels);
  pixelStore(GlPackAlignment, alignment);
  readBuffer((unsigned)buffer);
  if (bind != NULL) bind(GlReadFramebuffer, (unsigned)framebuffer);
  return hash;
}

void SDL_GL_SwapWindow(void* window) {
  static SwapFunction real;
  if (real == NULL) real = (SwapFunction)Next("SDL_GL_SwapWindow");
  GetWindowSizeFunction drawableSize = (GetWindowSizeFunction)Next("SDL_GL_GetDrawableSize");
  int width = 0, height = 0;
  drawableSize(window, &width, &height);
  uint64_t hash = BackBufferHash(width, height);
  real(window);

  const char* path = getenv("ZYT_FRAME_HASHES");
  if (path != NULL) {
    FILE* out = fopen(path, "a");
    if (out != NULL) {
      fprintf(out, "%016llx\n", (unsigned long long)hash);
      fclose(out);
    }
  }
  ++Presented;
  const char* count = getenv("ZYT_FRAME_HASH_COUNT");
  if (StopAfterNext || (count != NULL && Presented >= atol(count))) _exit(0);
  const char* until = getenv("ZYT_FRAME_HASH_UNTIL");
  if (until != NULL && strtoull(until, NULL, 16) == hash) StopAfterNext = 1;
}
