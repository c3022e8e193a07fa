// The shell's global objects, in their order of construction. Each starts empty and is
// filled at start-up; they are destroyed in the reverse order (array elements from the last
// to the first) after the entry point has returned. The pages and the playlist join this
// list, in their places, when their types exist.
#include "app/globals.h"

#include "gfx/cursor_shadow.h"
#include "gfx/font.h"

Texture CursorTexture;
Texture ShadowTexture;
// InfoPage, MainPage, AboutPage, HelpPage, MusicPage, PicturesPage, QuitPage
Texture ModuleComments[ModuleCount];
Texture PictureComments[PictureCount];
Texture InterfaceComments[InterfaceCommentCount];
// Playlist
Font TextFont;
Texture LoadingTexture;
