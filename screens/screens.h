// The seven screens: which one is current, where the quit dialog returns, and each screen's
// two operations: a build run once at start-up that fills its page, and a frame operation run
// in every frame while the screen is current. The table at the end lists them; start-up,
// the frame and the viewer's state walk it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "state/globals.h"

struct Texture;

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

// The page backgrounds, loaded by the builds. A page only points at its background.
extern Texture MainBackground;
extern Texture InfoBackground;
extern Texture AboutBackground;
extern Texture HelpBackground;
extern Texture PicturesBackground;
extern Texture MusicBackground;
extern Texture QuitBackground;

// The gallery's state: the first visible thumbnail row (0 to 3), whether a full picture is
// shown, the control id of its thumbnail (-1 for none) and its zoom.
extern int32_t GalleryTopRow;
extern bool PictureOpen;
extern int32_t OpenThumbId;
extern float PictureZoom;

// Moves the gallery's view by delta rows and places the thumbnails of the rows in view; a
// move past the first or last row changes nothing.
void LayoutThumbnails(int32_t delta);

// One playlist line of the music screen: the playing entry as ">", its number, its name,
// spaces up to cpl - 10 characters and its position (order:row in hexadecimal); any other
// entry as the character 1, its number and its name. A null name counts as empty. The line
// holds at most 99 characters; line must hold 100 bytes.
inline constexpr size_t PlaylistLineSize = 100;
void FormatPlaylistLine(char* line, int32_t number, const char* name, bool playing,
                        uint32_t position, uint32_t cpl);

// The frame operation of a screen number; null for a number that names no screen.
using FrameOperation = void (*)();
FrameOperation FrameOperationFor(int32_t screen);

// One screen: its number, its name in the viewer's state, its page, its build and frame
// operations, and where the loading bar stands once its build is done (a negative fraction:
// the bar stays where the build left it).
struct ScreenRow {
  int32_t id;
  const char* name;
  Page* page;
  void (*build)();
  FrameOperation frame;
  double progressAfterBuild;
};

// Every screen, in the order start-up builds them. The main menu also loads every comment
// image; the builds report their own progress in between.
inline constexpr ScreenRow Screens[] = {
    {ScreenId::MainMenu, "MainMenu", &MainPage, BuildMainPage, MainFrame, 0.5},
    {ScreenId::About, "About", &AboutPage, BuildAboutPage, AboutFrame, 0.575},
    {ScreenId::Info, "Info", &InfoPage, BuildInfoPage, InfoFrame, 0.6},
    {ScreenId::Help, "Help", &HelpPage, BuildHelpPage, HelpFrame, 0.65},
    {ScreenId::Pictures, "Pictures", &PicturesPage, BuildPicturesPage, PicturesFrame, -1.0},
    {ScreenId::Music, "Music", &MusicPage, BuildMusicPage, MusicFrame, 1.0},
    {ScreenId::Quit, "Quit", &QuitPage, BuildQuitPage, QuitFrame, -1.0},
};

// The screen of a number; null for a number that names no screen.
const ScreenRow* ScreenRowFor(int32_t screen);
