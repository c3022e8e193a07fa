// The program's one window, its OpenGL context and the display mode it runs in.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* WindowTitle = "ZYT Pack#1";
inline constexpr const char* WindowClassName = "ZYT PACK";

// Starts the video subsystem, with WindowClassName as the X11 window class of the windows to
// come. False when no display can be opened.
bool InitVideo();
// False when the video subsystem could only start on a driver that shows nothing (SDL's
// offscreen or dummy driver) without being asked for it through SDL_VIDEODRIVER: a viewer
// there would run where nobody can see or close it.
bool DisplayIsVisible();
// Opens a borderless width x height window at (0, 0) with an RGBA8, double-buffered OpenGL
// compatibility context without depth or stencil buffer, made current, swap interval 1
// where the driver allows, and raises it to the front. A window that is already open is kept
// and its context made current again. False when the window or the context cannot be made.
bool OpenGLWindow(int32_t width, int32_t height);
// Presents the back buffer, then waits for OpenGL to finish.
void SwapGLWindow();
// Gives the window the icon the desktop shows for it: width x height RGBA pixels, rows from
// the top down.
void SetWindowIcon(const uint8_t* rgba, int32_t width, int32_t height);
// The folder of the running program, with a trailing separator; empty when unknown.
std::string ProgramFolder();
// Makes no context current and deletes the context. Safe when there is none.
void ReleaseGLContext();
// Closes the window and ends the video subsystem. Safe when nothing is open.
void CloseGLWindow();
// True while an OpenGL context made by OpenGLWindow exists.
bool HasGLContext();
// Why the last call above failed, for a one-line message.
const char* VideoError();

// Hides the system's mouse pointer over the window; the program draws its own cursor.
void HideSystemCursor();

// How the 800 x 600 picture meets the display.
enum class DisplayChoice {
  Automatic,  // Window with ZYT_WINDOWED=1, else Switch where the display offers the size
  Switch,     // the display switched to the picture's size, full screen
  Scale,      // full screen at the display's own resolution, the picture scaled to fit
  Window,     // a window of the picture's size
};
// Takes the choice for the window and display mode to come (Automatic until called).
void ChooseDisplay(DisplayChoice choice);

// Reads the current mode of the primary display, to switch from and back to. False when it
// cannot be read.
bool ReadDisplayMode();
// Switches the display to width x height full screen at the depth and refresh rate read by
// ReadDisplayMode, when the display offers exactly that size. With the Window or Scale
// choice (ZYT_WINDOWED=1 in the environment stands for Window when nothing was chosen), or
// without such a mode, the window stays as it is. True when switched.
bool SwitchDisplayMode(int32_t width, int32_t height);
// When the display was not switched: the program goes on drawing a picture of the window's
// first size, offscreen (picture_target.h), and every present shows it scaled to fit with
// its proportions kept: on a borderless window covering the display at its own resolution,
// or, with the Window choice, in a framed window the user may resize. False, with the window
// left as it is, when no offscreen picture can be made.
bool ScalePictureToDisplay();
// The size the program draws in: the window's size when it was opened.
void PictureSize(int32_t& width, int32_t& height);
// True while the picture is drawn offscreen and presented scaled.
bool PictureIsScaled();
// The picture point (x from the left, y down from the top, in picture units, clamped to
// the picture) under the system's pointer. False when the pointer is not over the window.
bool PicturePointUnderPointer(int32_t& x, int32_t& y);
// Where the system's pointer is, in the window's units from its top-left corner, asked of
// the display server itself: also while the pointer is captured for relative motion, when
// SDL follows it no more. False without a window or where the server cannot be asked.
bool SystemPointerInWindow(int32_t& x, int32_t& y);
// Moves the system's pointer over picture point (x, y) (x from the left, y from the top).
void PlacePointerAt(int32_t x, int32_t y);
// True between a successful SwitchDisplayMode and RestoreDisplayMode.
bool DisplayModeSwitched();
// The refresh rate of the display the window is on, in frames a second; 0 when the
// display reports none.
uint32_t DisplayRefreshRate();
// True while the window covers the display in full screen.
bool WindowIsFullScreen();
// Back to the display mode read by ReadDisplayMode, and out of full screen. Safe when
// nothing was switched.
void RestoreDisplayMode();

// Reads the width x height picture of the last frame presented, from the lower-left corner,
// as R, G, B, A bytes with row 0 at the bottom. False without a context.
bool ReadFramePixels(int32_t width, int32_t height, uint8_t* rgba);
