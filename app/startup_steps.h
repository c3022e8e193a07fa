// The steps of start-up, the frame and shut-down that call into subsystems built elsewhere
// and not here yet: the sound library, the playlist and the pages. Each is one small
// function, so that the shell reads as its steps and each subsystem joins in one place.
// Until a subsystem is there, its step does nothing.
#pragma once

struct Page;

// Start-up step 14: the sound library starts; its result does not matter.
void StartSoundLibrary();
// Start-up step 16: Playlist entry index loaded from ModulePaths entry index.
void LoadPlaylistModule(int index);
// Start-up step 26: the main menu's page, which the quit dialog first shows behind itself.
Page* MainPageBackdrop();
// Start-up step 26: the first module becomes the current one.
void ResetCurrentModule();
// Start-up step 27: the first module starts playing.
void PlayFirstModule();

// Frame step 3: the playlist moves on when the current module has reached its end.
void AdvancePlaylistStep();

// Shut-down step 5: the sound library is released.
void StopSoundLibrary();
