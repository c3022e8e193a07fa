#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/load_ahead.h"
#include "app/shell.h"
#include "app/window_icon.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/load_problems.h"
#include "archive/load_report.h"
#include "audio/playlist.h"
#include "contract/layout.h"
#include "gfx/cursor_shadow.h"
#include "gfx/font.h"
#include "gfx/texture.h"
#include "platform/gl_window.h"
#include "platform/input_source.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "state/progress.h"

namespace {

// A start-up that cannot go on: says why in one line, then asks the loop to end before any
// frame runs. Shut-down still releases whatever was set up.
bool FailStartup(const std::string& why) {
  StopLoadingAhead();  // what it extracted for the loads to come is not wanted
  std::fprintf(stderr, "zytpack: cannot start: %s\n", why.c_str());
  Input().PostQuit();
  return false;
}

std::string WithVideoError(const char* what) {
  return std::string(what) + " (" + VideoError() + ")";
}

// The font is the first asset whose absence ends the program, so its failure is where a
// viewer started in the wrong folder stops: the line names the entry, the archive and the
// folder it looked in, and where to read more when the archive is there.
std::string FontFailure() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  std::string where = error ? std::string("the working directory") : folder.string();
  std::string line = std::string("\"font.tga\" could not be read from \"") + InterfaceArchiveName +
                     "\" in " + where;
  if (!std::filesystem::exists(InterfaceArchiveName, error)) {
    line += " (there is no such file)";
  } else if (std::string log = ExtractionLogPath(); !log.empty()) {
    line += " (see the extraction log " + log + ")";
  }
  return line;
}

// What start-up could not load, one line per cause (a missing or damaged archive is one line,
// an entry damaged on its own another), then how many entries: the screens show nothing in
// their places, so this is where a pack maker learns what the pack lacks.
void ReportLoadProblems() {
  const std::vector<LoadRecord>& records = LoadRecords();
  for (const LoadProblemLine& line : DescribeLoadProblems(records, "")) {
    std::fprintf(stderr, "zytpack: %s\n", line.text.c_str());
  }
  long failed = std::count_if(records.begin(), records.end(),
                              [](const LoadRecord& record) { return !record.Loaded(); });
  if (failed == 0) return;
  std::fprintf(stderr, "zytpack: %ld of %zu entries could not be loaded; their places stay empty\n",
               failed, records.size());
}

// The progress fractions are computed in double precision and passed as floats.
void ShowProgressAt(double fraction) {
  ShowProgress(static_cast<float>(fraction));
}

// The steps of start-up, in order. Each does one thing, so a caller that must return between
// frames (a browser) can run one step a frame and the loading bar still moves between the
// items. A step that fails has said why and posted the quit request; start-up stops there.

// Loads start in the interface archive, and the loading screen below is what the builds
// report to. Then the window class "ZYT PACK", the borderless window "ZYT Pack#1" at (0, 0)
// and its OpenGL context (RGBA, double buffer, no depth, no stencil). The pixel format has
// to be requested before the window exists, so window and context are one call here.
// Without a window nothing could ever close the program, and without a context it would
// show nothing: their failure ends start-up. The screen is 800 x 600 (ScreenWidth x
// ScreenHeight, contract/layout.h).
bool OpenWindow() {
  SelectArchive(0);
  ClearLoadRecords();
  BeginLoadingScreens();
  // The video system first, while this is the process's only thread. Its start may fork a
  // helper (with no session bus known, the desktop bus library launches one, and the video
  // system waits for its answer); a child forked while another thread holds a lock it needs,
  // such as an allocator's, waits for that lock for ever, and start-up with it.
  if (!InitVideo()) return FailStartup(WithVideoError("no display to open the window on"));
  // The entries of every load from here on are extracted ahead on another core, in their
  // order, while this one opens the window.
  StartLoadingAhead();
  if (!DisplayIsVisible()) return FailStartup("no display to open the window on");
  if (!OpenGLWindow(ScreenWidth, ScreenHeight)) {
    return FailStartup(WithVideoError("the 800 x 600 OpenGL window could not be opened"));
  }
  ShowInstalledIcon();  // the desktop shows the window with the program's icon
  // The system cursor stays hidden; frames draw the program's own.
  HideSystemCursor();
  KnowTextureLimit();  // the context is there to say how large a texture may be
  return true;
}

bool LoadLoadingImage() {
  LoadTexture(LoadingTexture, CurrentArchive, entries::Loading);
  return true;
}

// The display, switched to 800 x 600 full screen from the mode it runs in now where it
// offers that mode. Otherwise, or when asked, the 800 x 600 picture is drawn offscreen and
// shown scaled: filling the display at its own resolution, or in a window. Then the
// projection and drawing state, the empty progress bar, and the mouse (which may be missing).
bool SetUpDisplay() {
  if (!ReadDisplayMode()) {
    return FailStartup(WithVideoError("the current display mode could not be read"));
  }
  if (!SwitchDisplayMode(ScreenWidth, ScreenHeight)) ScalePictureToDisplay();
  SetUpDrawingState();
  ShowProgress(0.0f);
  InitMouse();
  return true;
}

// The font; without it the program cannot show text and ends. The pack's font puts its
// glyphs in the left half of each cell: characters advance by half a cell, lines by three
// quarters of one (with 16-pixel cells).
bool LoadTextFont() {
  if (!LoadFont(CurrentArchive, entries::Font.name)) return FailStartup(FontFailure());
  ShowProgressAt(0.05);
  TextFont.advanceAdjust = -8;
  TextFont.lineAdjust = -4;
  return true;
}

// The sound library; no sound is no reason to stop.
bool StartSoundLibrary() {
  StartSound();
  ShowProgressAt(0.1);
  return true;
}

// The seven modules come from the pack archive; the bar moves by a 35th after each.
bool SelectPackArchive() {
  SelectArchive(1);
  return true;
}

bool LoadModuleStep(int i) {
  Playlist[i].LoadModule(CurrentArchive, ModulePaths[i]);
  ShowProgressAt(0.1 + i * 0.02857142857142857);
  return true;
}

bool SelectInterfaceArchive() {
  SelectArchive(0);
  ShowProgressAt(0.3);
  return true;
}

// The page of one screen (the screen table's order), and the bar where the table puts it.
bool BuildScreen(const ScreenRow& screen) {
  screen.build();
  if (screen.progressAfterBuild >= 0.0) ShowProgressAt(screen.progressAfterBuild);
  return true;
}

// The cursor and its shadow.
bool LoadCursor() {
  LoadTexture(CursorTexture, CurrentArchive, entries::Cursor);
  BuildCursorShadow(CurrentArchive);
  return true;
}

// The main menu current, the first module playing, and what could not be loaded said.
bool EnterMainMenu() {
  ResetInitialState();
  Playlist[0].Play();
  ReportLoadProblems();
  return true;
}

std::vector<std::function<bool()>> StartupSteps() {
  std::vector<std::function<bool()>> steps = {OpenWindow,   LoadLoadingImage,  SetUpDisplay,
                                              LoadTextFont, StartSoundLibrary, SelectPackArchive};
  for (int i = 0; i < PlaylistLength; ++i) steps.push_back([i] { return LoadModuleStep(i); });
  steps.push_back(SelectInterfaceArchive);
  for (const ScreenRow& screen : Screens) {
    steps.push_back([&screen] { return BuildScreen(screen); });
  }
  steps.push_back(LoadCursor);
  steps.push_back(EnterMainMenu);
  return steps;
}

// The run in progress: its steps and the next one to run.
struct StartupRun {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  StartupState state = StartupState::Loading;
};

StartupRun Run;

}  // namespace

StartupState RunStartupStep() {
  if (Run.state != StartupState::Loading) return Run.state;
  if (Run.steps.empty()) Run.steps = StartupSteps();
  if (!Run.steps[Run.next++]()) {
    Run.state = StartupState::Failed;
  } else if (Run.next == Run.steps.size()) {
    Run.state = StartupState::Ready;
  }
  return Run.state;
}

void ForgetStartupRun() {
  Run = StartupRun{};
}

bool Startup() {
  ForgetStartupRun();
  StartupState state = StartupState::Loading;
  while (state == StartupState::Loading) state = RunStartupStep();
  return state == StartupState::Ready;
}

void SetUpDrawingState() {
  // y grows upwards: (0, 0) is the lower-left corner of the screen.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, ScreenWidth, 0, ScreenHeight, -5, 5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.094f, 0.137f, 0.16f, 1.0f);
  // Later drawing covers earlier drawing; images blend by their alpha. The current colour
  // stays white, so textures show unchanged.
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ResetInitialState() {
  // A key held down while the assets loaded reads as up until its next key-down message.
  std::memset(InputState.Keys, 0, sizeof InputState.Keys);
  // Far below any tick count by now, so the first action is accepted at once.
  InputState.LastActionTime = 2;
  ScreenId = ScreenId::MainMenu;
  QuitReturnScreen = ScreenId::MainMenu;
  QuitBackdrop = &MainPage;
  CurrentModule = 0;
}
