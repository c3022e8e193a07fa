// The shell's global objects, in their order of construction. Each starts empty and is
// filled at start-up; they are destroyed in the reverse order (array elements from the last
// to the first) after the entry point has returned. Playlist, which comes between the
// comment images and the font, is defined with the playlist's operations.
#include "app/globals.h"

#include "gfx/cursor_shadow.h"
#include "gfx/font.h"

Texture CursorTexture;
Texture ShadowTexture;
Page InfoPage;
Page MainPage;
Page AboutPage;
Page HelpPage;
Page MusicPage;
Page PicturesPage;
Page QuitPage;
Texture ModuleComments[ModuleCount];
Texture PictureComments[PictureCount];
Texture InterfaceComments[InterfaceCommentCount];
Font TextFont;
Texture LoadingTexture;
