// The pack's one visual theme: a night-blue backdrop, glass panels with steel edges, wells
// sunk into them where the viewer shows its texts, thumbnails and comments, and buttons that
// are steel while normal and glow amber while lit. Every screen's background, every button
// and every frame is drawn from these pieces, so they all match.
#pragma once

#include <cstdint>
#include <string>

#include "content/generate/canvas.h"
#include "content/generate/unifont.h"

namespace theme {

// The palette.
inline const Color SkyTop = Rgb(5, 8, 16);
inline const Color SkyBottom = Rgb(18, 32, 46);
inline const Color Glass = Rgb(13, 22, 33);
inline const Color Well = Rgb(5, 9, 15);
inline const Color EdgeLight = Rgb(92, 146, 200);
inline const Color EdgeDark = Rgb(26, 44, 64);
inline const Color Steel = Rgb(49, 103, 158);  // the progress bar's colour
inline const Color SteelDark = Rgb(22, 44, 70);
inline const Color Ice = Rgb(205, 226, 246);
inline const Color IceDim = Rgb(130, 165, 200);
inline const Color Amber = Rgb(255, 184, 72);
inline const Color AmberLight = Rgb(255, 226, 150);
inline const Color AmberDark = Rgb(186, 92, 18);
inline const Color Ink = Rgb(38, 20, 6);  // dark text on amber

}  // namespace theme

// A rectangle in image pixels, rows from the top.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The image rectangle of a screen rectangle given as the viewer places controls: lower-left
// corner (x, y) with y counted up from the bottom of an 800 x 600 screen.
Rect FromScreen(int x, int y, int w, int h);
// The same rectangle grown by `margin` pixels on every side.
Rect Grow(Rect r, int margin);

// Night sky: gradient, faint nebula and stars.
void PaintBackdrop(Canvas& canvas, uint32_t seed);
// A glass panel with a steel edge and a soft shadow under it.
void PaintPanel(Canvas& canvas, Rect r, float radius);
// A well sunk into a panel (where a text, the thumbnails or a comment show).
void PaintWell(Canvas& canvas, Rect r, float radius);
// A title in enlarged glyphs with a metallic gradient and a glow, centred on cx when
// `centred`, else starting at x.
void PaintTitle(Canvas& canvas, const Unifont& font, int x, int y, const std::string& text,
                int scale, bool centred);
// The largest scale up to `scale` at which PaintTitle draws text within maxWidth pixels (at
// least 1).
int TitleScale(const Unifont& font, const std::string& text, int scale, int maxWidth);
// Four small screws at the corners of a plate.
void PaintScrews(Canvas& canvas, Rect r);

// A button face of the whole canvas: normal (steel) or lit (amber), with a centred label.
// The canvas should start empty over `matte`, the colour behind the button on screen.
void PaintButton(Canvas& canvas, const Unifont& font, const std::string& label, bool lit);
