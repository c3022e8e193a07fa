// A real OpenGL context for drawing tests: an 800 x 600 window on the test display (Xvfb in
// ./test.sh, or SDL's offscreen driver), with the projection and state the viewer sets up.
#pragma once

#include <array>
#include <cstdint>

// Opens the window once per test binary (later calls reuse it, or open it again after a test
// closed it) and resets the GL state:
// orthographic 0..800 x 0..600, depth -5..5, blending on, depth test off, texturing on,
// clear colour (0.094, 0.137, 0.16). Returns false when no context could be made.
bool EnsureGLContext();
// The RGBA bytes of one pixel of the back buffer, x from the left, y from the bottom.
std::array<uint8_t, 4> ReadPixel(int x, int y);
// Clears the colour buffer with the viewer's clear colour.
void ClearScreen();

// Skips the current test when no OpenGL context can be made (never the case under ./test.sh,
// which provides a display).
#define REQUIRE_GL()                                             \
  do {                                                           \
    if (!EnsureGLContext()) GTEST_SKIP() << "no OpenGL context"; \
  } while (0)
