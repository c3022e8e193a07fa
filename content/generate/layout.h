// Where the viewer puts its controls, in screen coordinates (lower-left corners, y up from
// the bottom of the 800 x 600 screen), and the frames the backgrounds draw around them.
#pragma once

#include "content/generate/theme.h"

namespace layout {

// Controls.
inline const Rect TextWindow = FromScreen(165, 200, 327, 255);
inline const Rect CommentArea = FromScreen(170, 130, 300, 70);
inline const Rect ScrollBar = FromScreen(500, 380, 20, 70);
inline const Rect Thumbnails = FromScreen(170, 205, 320, 245);  // three rows of 100 x 75
inline const Rect Playlist = FromScreen(170, 333, 325, 118);    // seven lines, 17 apart
inline const Rect Player = FromScreen(180, 220, 115, 26);
inline const Rect LoadingBar = FromScreen(469, 112, 259, 3);

// Sizes of the images the controls show.
inline const int CommentWidth = 300;
inline const int CommentHeight = 64;  // four lines; stays clear of the text window above
inline const int TextWidth = 327;
inline const int ThumbWidth = 100;
inline const int ThumbHeight = 75;

// Frames around them on the backgrounds.
inline const Rect Panel = FromScreen(140, 110, 545, 368);
inline const Rect MainPanel = FromScreen(140, 110, 545, 262);
inline const Rect TextWell = FromScreen(161, 198, 335, 261);
inline const Rect CommentWell = FromScreen(165, 125, 310, 71);
inline const Rect ScrollSlot = FromScreen(498, 378, 24, 74);
inline const Rect NavPlate = FromScreen(535, 208, 130, 144);
inline const Rect ThumbWell = FromScreen(164, 199, 332, 257);
inline const Rect PlaylistWell = FromScreen(162, 328, 334, 129);
inline const Rect PlayerDeck = FromScreen(172, 212, 131, 42);

}  // namespace layout
