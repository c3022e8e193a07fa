// The seven screens: which one is current, where the quit dialog returns, and each screen's
// two operations: a build run once at start-up that fills its page, and a frame operation run
// in every frame while the screen is current.
#pragma once

#include <cstdint>

struct Page;

// The screen numbers. A name followed by :: always means these numbers, so `ScreenId::Music`
// names a screen while plain `ScreenId` is the global that holds the current one.
struct ScreenId {
  static constexpr int32_t MainMenu = 0;
  static constexpr int32_t Info = 1;
  static constexpr int32_t About = 2;
  static constexpr int32_t Help = 3;
  static constexpr int32_t Music = 4;
  static constexpr int32_t Pictures = 5;
  static constexpr int32_t Quit = 6;
};

// The current screen. Screens change it only inside their frame operation; the new screen
// runs from the next frame on.
extern int32_t ScreenId;
// The page the quit dialog draws behind itself, and the screen its "no" returns to.
extern Page* QuitBackdrop;
extern int32_t QuitReturnScreen;

void BuildMainPage();
void BuildAboutPage();
void BuildInfoPage();
void BuildHelpPage();
void BuildPicturesPage();
void BuildMusicPage();
void BuildQuitPage();

void MainFrame();
void InfoFrame();
void AboutFrame();
void HelpFrame();
void MusicFrame();
void PicturesFrame();
void QuitFrame();

// The frame operation of a screen number; null for a number that names no screen.
using FrameOperation = void (*)();
FrameOperation FrameOperationFor(int32_t screen);
