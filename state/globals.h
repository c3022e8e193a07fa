// The global objects the screens and the shell share: constructed before the entry point
// runs, in the order of globals.cpp, filled at start-up, destroyed after the entry point
// returns in the reverse order. TextFont (gfx/font.h), ShadowTexture (gfx/cursor_shadow.h)
// and the playlist (audio/playlist.h) live with their operations.
#pragma once

#include "contract/manifest.h"
#include "gfx/texture.h"
#include "ui/page.h"

// The mouse cursor; its point is the image's upper-left corner.
extern Texture CursorTexture;
// The seven screens' pages, filled by their builds.
extern Page InfoPage;
extern Page MainPage;
extern Page AboutPage;
extern Page HelpPage;
extern Page MusicPage;
extern Page PicturesPage;
extern Page QuitPage;
// The comment images, loaded by the main menu's build from the manifest's tables.
extern Texture ModuleComments[ModuleCount];
extern Texture PictureComments[PictureCount];
extern Texture InterfaceComments[InterfaceCommentCount];
// The loading-screen image.
extern Texture LoadingTexture;
