// Where the screens put their controls, and so what size the pack's images must have: the
// screens place their controls with these numbers, and `zyt check` and the pack builder
// measure images against them. Positions are lower-left corners on the 800 x 600 screen, y
// counted up from its bottom edge.
#pragma once

#include <cstdint>

struct ScreenRect {
  int32_t x;
  int32_t y;
  uint32_t width;
  uint32_t height;
};

// The viewer's screen: the display mode it switches to, its window, its projection and the
// range of the cursor. Fixed for the whole run.
inline constexpr int32_t ScreenWidth = 800;
inline constexpr int32_t ScreenHeight = 600;

namespace layout {

// The main menu's large buttons (about, pictures, music), 205 x 20.
inline constexpr ScreenRect AboutButton{245, 315, 205, 20};
inline constexpr ScreenRect PicturesButton{245, 270, 205, 20};
inline constexpr ScreenRect MusicButton{245, 225, 205, 20};
// The small buttons on the right of every screen but the quit dialog, 110 x 25. The main menu
// has info, help and exit; the content screens add back above them.
inline constexpr ScreenRect BackButton{545, 315, 110, 25};
inline constexpr ScreenRect InfoButton{545, 285, 110, 25};
inline constexpr ScreenRect HelpButton{545, 253, 110, 25};
inline constexpr ScreenRect ExitButton{545, 220, 110, 25};
// The quit dialog's buttons, 110 x 23.
inline constexpr ScreenRect YesButton{340, 295, 110, 23};
inline constexpr ScreenRect NoButton{340, 260, 110, 23};

// The comment area under every screen's content: a comment image is drawn at its corner.
inline constexpr ScreenRect CommentArea{170, 130, 300, 70};
// The scroll bar of the content screens: its pieces stack upwards from one row above y.
inline constexpr ScreenRect ScrollBar{500, 380, 20, 70};
// The window of the text pages onto their tall text image.
inline constexpr ScreenRect TextWindow{165, 200, 327, 255};

// The gallery: thumbnail rows start with the top row's bottom edge at ThumbnailTop, columns
// at ThumbnailLeft, ThumbnailGap pixels apart.
inline constexpr int32_t ThumbnailLeft = 170;
inline constexpr int32_t ThumbnailTop = 375;
inline constexpr int32_t ThumbnailGap = 10;
inline constexpr int32_t ThumbnailColumns = 3;
inline constexpr int32_t ThumbnailRowsInView = 3;
// The largest thumbnail whose three columns stay left of the scroll bar and whose three rows
// stay above the comment area.
inline constexpr uint32_t ThumbnailMaxWidth =
    (ScrollBar.x - ThumbnailLeft - (ThumbnailColumns - 1) * ThumbnailGap) / ThumbnailColumns;
inline constexpr uint32_t ThumbnailMaxHeight =
    (ThumbnailTop - (CommentArea.y + static_cast<int32_t>(CommentArea.height)) -
     (ThumbnailRowsInView - 1) * ThumbnailGap) /
    (ThumbnailRowsInView - 1);

// The music screen: the player panel and the seven playlist lines, one text row each,
// LineStep pixels apart from the first line down.
inline constexpr ScreenRect Player{180, 220, 115, 26};
inline constexpr ScreenRect FirstPlaylistLine{170, 435, 325, 15};
inline constexpr int32_t PlaylistLineStep = 17;

// The loading screen's progress bar: it grows to the left from x LoadingBarRight and reaches
// LoadingBarLeft when loading is done, rows LoadingBarBottom to LoadingBarTop.
inline constexpr int32_t LoadingBarLeft = 469;
inline constexpr int32_t LoadingBarRight = 728;
inline constexpr int32_t LoadingBarBottom = 112;
inline constexpr int32_t LoadingBarTop = 115;

}  // namespace layout

// The music player's panel. Button codes, as ButtonAt returns them and SetHover takes them.
inline constexpr int32_t PlayerNoButton = 0;
inline constexpr int32_t PlayerForward = 1;
inline constexpr int32_t PlayerPause = 2;
inline constexpr int32_t PlayerRewind = 3;
inline constexpr int32_t PlayerPlay = 4;

// Layout, relative to the panel's (x, y). Every button is drawn at PlayerButtonBottom; the hit
// bands share the rows PlayerButtonBottom to PlayerButtonTop and span left to right across,
// inclusive, so a button image is right - left + 1 pixels wide and PlayerButtonTop -
// PlayerButtonBottom + 1 high.
inline constexpr int32_t PlayerButtonBottom = 5;
inline constexpr int32_t PlayerButtonTop = 20;

struct PlayerBand {
  int32_t code;
  int32_t left;  // also where the image is drawn
  int32_t right;
};
inline constexpr PlayerBand PlayerRewindBand{PlayerRewind, 10, 34};
inline constexpr PlayerBand PlayerPauseBand{PlayerPause, 52, 63};
inline constexpr PlayerBand PlayerPlayBand{PlayerPlay, 48, 66};
inline constexpr PlayerBand PlayerForwardBand{PlayerForward, 80, 104};
