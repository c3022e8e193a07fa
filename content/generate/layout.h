// Where the viewer puts its controls, as rectangles of the 800 x 600 background images (rows
// from the top), taken from the screens' own layout; the sizes of the images the theme draws
// for them; and the frames the backgrounds draw around them.
#pragma once

#include "content/generate/theme.h"
#include "contract/layout.h"

namespace areas {

inline Rect FromLayout(const ScreenRect& r) {
  return FromScreen(r.x, r.y, static_cast<int>(r.width), static_cast<int>(r.height));
}

// Controls.
inline const Rect TextWindow = FromLayout(layout::TextWindow);
inline const Rect CommentArea = FromLayout(layout::CommentArea);
inline const Rect ScrollBar = FromLayout(layout::ScrollBar);
inline const Rect Thumbnails = FromScreen(170, 205, 320, 245);  // three rows of 100 x 75
inline const Rect Playlist = FromScreen(170, 333, 325, 118);    // seven lines, 17 apart
inline const Rect Player = FromLayout(layout::Player);
inline const Rect LoadingBar = FromScreen(layout::LoadingBarLeft, layout::LoadingBarBottom,
                                          layout::LoadingBarRight - layout::LoadingBarLeft,
                                          layout::LoadingBarTop - layout::LoadingBarBottom);

// Sizes of the images the controls show.
inline const int CommentWidth = static_cast<int>(layout::CommentArea.width);
inline const int CommentHeight = 64;  // four lines; stays clear of the text window above
inline const int TextWidth = static_cast<int>(layout::TextWindow.width);
inline const int ThumbWidth = 100;  // within layout::ThumbnailMaxWidth x ThumbnailMaxHeight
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

}  // namespace areas
