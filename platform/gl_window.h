// The program's one window and its OpenGL context.
#pragma once

#include <cstdint>

inline constexpr const char* WindowTitle = "ZYT Pack#1";
inline constexpr const char* WindowClassName = "ZYT PACK";

// Starts the video subsystem. False when no display can be opened.
bool InitVideo();
// A borderless width x height window with an RGBA8, double-buffered OpenGL compatibility
// context without depth or stencil buffer, made current. Swap interval 1 where allowed.
bool OpenGLWindow(int32_t width, int32_t height);
// Presents the back buffer, then waits for OpenGL to finish.
void SwapGLWindow();
// Releases the context, then the window. Safe to call when nothing is open.
void CloseGLWindow();
// True while an OpenGL context made by OpenGLWindow is current.
bool HasGLContext();
// Why the last call above failed, for a one-line message.
const char* VideoError();
