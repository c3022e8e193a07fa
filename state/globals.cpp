// The shared global objects, in their order of construction. Each starts empty and is
// filled at start-up; they are destroyed in the reverse order (array elements from the last
// to the first) after the entry point has returned. The playlist, the font and the cursor's
// shadow are defined with their operations (audio/, gfx/).
#include "state/globals.h"

Texture CursorTexture;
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
Texture LoadingTexture;
