// Loading progress: the builds of the screens report how far loading has come, and whoever
// shows it (the shell's loading screen) is told. Until a display is set, reports go nowhere.
#pragma once

// Reports loading progress at fraction (0 to 1) to the progress display.
void ShowProgress(float fraction);

// What shows the progress; null turns reports off.
using ProgressDisplay = void (*)(float fraction);
void SetProgressDisplay(ProgressDisplay display);
