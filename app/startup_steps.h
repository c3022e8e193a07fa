// The steps of start-up, the frame and shut-down that call into subsystems built elsewhere:
// textures, the font and the cursor shadow; the sound library and the playlist; the pages.
// Each is one small function, so that the shell reads as its steps and each subsystem joins
// in one place. Until a subsystem is there, its step does the least that lets the shell run:
// a load loads nothing, a draw draws nothing, and the font step fails, which ends start-up.
//
// The global objects the shell owns join here too as their types arrive, in this order of
// construction: CursorTexture, ShadowTexture, the seven pages (InfoPage, MainPage, AboutPage,
// HelpPage, MusicPage, PicturesPage, QuitPage), ModuleComments, PictureComments,
// InterfaceComments, Playlist, TextFont, LoadingTexture.
#pragma once

#include <cstdint>

struct Page;

// Start-up step 6: "loading.tga" into LoadingTexture, alpha 255, no colour key.
void LoadLoadingTexture();
// Start-up step 11: "font.tga" into TextFont. False when the font cannot be loaded.
bool LoadTextFont();
// Start-up step 13: the font's advance and line step for the pack's font.
void AdjustTextFont();
// Start-up step 14: the sound library starts; its result does not matter.
void StartSoundLibrary();
// Start-up step 16: Playlist entry index loaded from ModulePaths entry index.
void LoadPlaylistModule(int index);
// Start-up step 25: "cursor.tga" into CursorTexture, then the cursor shadow.
void LoadCursorTextures();
// Start-up step 26: the main menu's page, which the quit dialog first shows behind itself.
Page* MainPageBackdrop();
// Start-up step 26: the first module becomes the current one.
void ResetCurrentModule();
// Start-up step 27: the first module starts playing.
void PlayFirstModule();

// Frame step 3: the playlist moves on when the current module has reached its end.
void AdvancePlaylistStep();
// The height of CursorTexture in pixels, 0 while it is empty.
int32_t CursorHeight();
// The shell's three textures drawn with their lower-left corner at (x, y), scale 1.
void DrawLoadingTexture(int32_t x, int32_t y, int32_t depth);
void DrawShadowTexture(int32_t x, int32_t y, int32_t depth);
void DrawCursorTexture(int32_t x, int32_t y, int32_t depth);

// Shut-down step 5: the sound library is released.
void StopSoundLibrary();
