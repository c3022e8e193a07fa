// The application shell: start-up, the message loop, one frame, the loading screen and
// shut-down. Everything runs on the program's one thread.
#pragma once

#include <cstdint>

// Sets up the window, OpenGL and the display mode, loads every asset while the loading
// screen shows its progress, and leaves the first screen ready. On a fatal failure it posts
// the quit request, prints one line on stderr saying what failed, and returns false early.
bool Startup();
// Start-up one step at a time, for a caller that must return between frames: each call
// runs the next step (the window, the display, the font, the sound, each module, each
// screen's page, the cursor) and says whether start-up goes on, is done or has failed. The
// loading bar moves between steps; the pages' builds also move it within theirs. Once done
// or failed it runs nothing more until Shutdown() (or Startup(), which begins a new run).
enum class StartupState { Loading, Ready, Failed };
StartupState RunStartupStep();
// Forgets the start-up run, done or not: the next step begins a new one.
void ForgetStartupRun();
// Runs the message loop until the quit message: every waiting message goes to WindowProc
// before a frame runs, and a frame runs whenever no message is waiting (and frame pacing,
// when on, finds the display ready for it: app/frame_pacing.h).
void MessageLoop();
// One turn of the message loop: one message taken and handled, one frame run, or a wait
// for a message until the next frame is due.
enum class LoopTurn { Message, Frame, Wait, Quit };
LoopTurn RunLoopTurn();
// Frames on demand, for tests and scripts: turns of the loop until count frames have run or
// the quit message was taken. Returns the number of frames run.
int RunFrames(int count);
// One frame: clear, clock, playlist, mouse, the current screen, the cursor, present.
void RunFrame();
// Draws and presents one whole loading-screen image with the progress bar at fraction (0 to 1).
void DrawLoadingScreen(float fraction);
// The loading screens of one start-up become the progress display (state/progress.h) that
// start-up and the screens' builds report to: the same images as DrawLoadingScreen's, but
// where the back buffer still holds an earlier one only the bar is drawn, and images come at
// most once a display refresh (the first and the full bar always; ZYT_LOADING_PACING=0 in the
// environment presents every one). The full bar ends them, and so does EndLoadingScreens.
void BeginLoadingScreens();
// DrawLoadingScreen is the progress display again.
void EndLoadingScreens();
// Restores the display mode and releases the OpenGL context, the window, the mouse, the
// sound library and the archive reader's kept decoding state; the next start-up step begins
// a new start-up.
void Shutdown();

// A step of start-up: the projection and drawing state that every draw relies on.
void SetUpDrawingState();
// The last step of start-up: the key table cleared, the action stamp at 2, the main menu current,
// the first module current.
void ResetInitialState();
