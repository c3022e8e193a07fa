// The global objects the shell owns: constructed before the entry point runs, in the order
// of globals.cpp, filled at start-up, destroyed after the entry point returns in the reverse
// order. TextFont (gfx/font.h) and ShadowTexture (gfx/cursor_shadow.h) are among them.
#pragma once

#include "app/manifest.h"
#include "gfx/texture.h"

// The mouse cursor; its point is the image's upper-left corner.
extern Texture CursorTexture;
// The comment images, loaded by the main menu's build from the manifest's tables.
extern Texture ModuleComments[ModuleCount];
extern Texture PictureComments[PictureCount];
extern Texture InterfaceComments[InterfaceCommentCount];
// The loading-screen image.
extern Texture LoadingTexture;
