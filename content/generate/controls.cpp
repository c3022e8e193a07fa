// The images of the controls: buttons ("_n" normal, "_h" lit), the scroll bar's pieces, the
// player panel and its buttons, and the mouse cursor with its shadow. All but the cursor and
// its shadow are loaded with black as the transparent key: each starts as an empty canvas
// over the colour that lies behind it on screen, so that its smoothed edges blend into that.
#include <cmath>

#include "content/generate/draw.h"
#include "content/generate/jobs.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"

using namespace theme;

namespace {

const Color PanelMatte = Rgb(17, 28, 41);  // the glass panels and plates
const Color WellMatte = Rgb(6, 10, 17);    // inside the wells

auto Flat(Color c) {
  return [c](float, float) { return c; };
}

auto Vertical(Color top, Color bottom, float y0, float y1) {
  return
      [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); };
}

Canvas Button(const Unifont& font, int w, int h, const std::string& label, bool lit, Color matte) {
  Canvas c(w, h, matte, 0);
  PaintButton(c, font, label, lit);
  return c;
}

// The face of a small key (scroll arrows, player buttons): a rounded square, steel or amber.
void PaintKey(Canvas& c, bool lit, float radius) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  RoundBox shape{0.5f, 0.5f, w - 1, h - 1, radius};
  Box all{0, 0, c.width(), c.height()};
  if (lit) {
    FillShape(c, all, shape, Vertical(AmberLight, AmberDark, 0, h));
    StrokeShape(c, all, shape, 1.0f, 0.5f, Flat(Rgb(255, 244, 214)));
  } else {
    FillShape(c, all, shape, Vertical(Rgb(52, 90, 130), Rgb(16, 30, 48), 0, h));
    StrokeShape(c, all, shape, 1.0f, 0.5f, Vertical(Rgb(118, 168, 218), Rgb(40, 70, 104), 0, h));
  }
}

Color Symbol(bool lit) {
  return lit ? Ink : Ice;
}

// Scroll arrow, 20 x 20, pointing up or down.
Canvas ScrollArrow(bool up, bool lit) {
  Canvas c(20, 20, WellMatte, 0);
  PaintKey(c, lit, 4);
  Polygon arrow =
      up ? Polygon{{10, 15.5f, 4.5f}, {5, 13, 13}} : Polygon{{4.5f, 15.5f, 10}, {7, 7, 15}};
  FillShape(c, arrow.Bounds(), arrow, Flat(Symbol(lit)));
  return c;
}

// The piece between the arrows, 20 x 30: a rail with three grip lines.
Canvas ScrollMiddle() {
  Canvas c(20, 30, WellMatte, 0);
  RoundBox rail{6.5f, 0, 7, 30, 2};
  FillShape(c, rail.Bounds(), rail, [](float x, float) {
    return Mix(Rgb(30, 54, 80), Rgb(70, 110, 150), std::fabs(x - 10) < 1.5f ? 1.0f : 0.0f);
  });
  for (int k = 0; k < 3; ++k) FillRect(c, 5, 10 + 4 * k, 10, 1, Rgb(110, 150, 190));
  return c;
}

// The player's panel, 115 x 26, with sockets where its buttons sit.
Canvas PlayerFrame() {
  Canvas c(115, 26, WellMatte, 0);
  RoundBox outer{0.5f, 0.5f, 114, 25, 9};
  Box all{0, 0, 115, 26};
  FillShape(c, all, outer, Vertical(Rgb(44, 72, 104), Rgb(14, 24, 38), 0, 26));
  StrokeShape(c, all, outer, 1.0f, 0.5f, Vertical(Rgb(128, 176, 224), Rgb(30, 52, 78), 0, 26));
  // Sockets one pixel around each button: rewind, play/pause, forward.
  const float sockets[3][2] = {{9, 27}, {47, 21}, {79, 27}};
  for (auto& s : sockets) {
    RoundBox socket{s[0], 4, s[1], 18, 4};
    FillShape(c, all, socket, Flat(Rgb(4, 8, 14)));
    StrokeShape(c, all, socket, 1.0f, 0.5f, Vertical(Rgb(6, 10, 16), Rgb(90, 130, 170), 4, 22));
  }
  return c;
}

// Player buttons. Rewind and forward are 25 x 16, play 19 x 16 and pause 12 x 16.
Canvas Rewind(bool lit) {
  Canvas c(25, 16, Rgb(4, 8, 14), 0);
  PaintKey(c, lit, 4);
  Color s = Symbol(lit);
  FillRect(c, 5, 4, 2, 8, s);
  Polygon a{{13, 13, 7}, {3.5f, 12.5f, 8}};
  Polygon b{{20, 20, 14}, {3.5f, 12.5f, 8}};
  FillShape(c, a.Bounds(), a, Flat(s));
  FillShape(c, b.Bounds(), b, Flat(s));
  return c;
}

Canvas Forward(bool lit) {
  Canvas c(25, 16, Rgb(4, 8, 14), 0);
  PaintKey(c, lit, 4);
  Color s = Symbol(lit);
  FillRect(c, 18, 4, 2, 8, s);
  Polygon a{{5, 5, 11}, {3.5f, 12.5f, 8}};
  Polygon b{{12, 12, 18}, {3.5f, 12.5f, 8}};
  FillShape(c, a.Bounds(), a, Flat(s));
  FillShape(c, b.Bounds(), b, Flat(s));
  return c;
}

Canvas Play(bool lit) {
  Canvas c(19, 16, Rgb(4, 8, 14), 0);
  PaintKey(c, lit, 4);
  Polygon a{{7, 7, 13.5f}, {3.5f, 12.5f, 8}};
  FillShape(c, a.Bounds(), a, Flat(Symbol(lit)));
  return c;
}

Canvas Pause(bool lit) {
  Canvas c(12, 16, Rgb(4, 8, 14), 0);
  PaintKey(c, lit, 3);
  FillRect(c, 3, 4, 2, 8, Symbol(lit));
  FillRect(c, 7, 4, 2, 8, Symbol(lit));
  return c;
}

// The arrow pointer: a triangle head and a slanted tail, as one distance function.
float ArrowShape(float x, float y) {
  static const Polygon head{{0.5f, 0.5f, 12.5f}, {0.5f, 17.5f, 12.5f}};
  static const Polygon tail{{5.0f, 8.5f, 11.0f, 7.5f}, {11.0f, 10.0f, 18.5f, 20.0f}};
  return std::min(head(x, y), tail(x, y));
}

// The cursor hangs below the cursor point, which is its top-left pixel. It is 20 x 40: the
// shadow is drawn 13 rows above the cursor's bottom edge, so the arrow keeps to the top rows
// and leaves room for the shadow to fall below it. Pixels outside the arrow get alpha 0.
Canvas Cursor() {
  Canvas c(20, 40, Rgb(10, 16, 30), 0);
  Box all{0, 0, 20, 40};
  // Outline one pixel wide around the arrow, then the arrow's face.
  FillShape(
      c, all, [](float x, float y) { return ArrowShape(x - 1, y - 1) - 1.0f; },
      Flat(Rgb(10, 18, 34)));
  FillShape(
      c, all, [](float x, float y) { return ArrowShape(x - 1, y - 1) + 0.2f; },
      Vertical(Rgb(255, 255, 255), Rgb(150, 196, 240), 1, 20));
  return c;
}

// The shadow image: grey where the shadow falls (the viewer turns darkness into opacity,
// 255 minus the grey level), white elsewhere. It is drawn 6 pixels left of the cursor image
// and 13 above its bottom edge; the arrow inside it is placed so that the shadow lands 3
// pixels right of and 3 below the cursor's arrow, and blurred.
Canvas Shadow() {
  const int dx = 3, dy = 3;
  const int ox = 6 + dx, oy = 13 + dy;  // where the cursor's (0, 0) falls in this image
  Canvas mask(32, 40, {}, 0);
  Box all{0, 0, 32, 40};
  FillShape(
      mask, all, [&](float x, float y) { return ArrowShape(x - ox - 1, y - oy - 1) - 1.0f; },
      Flat({}));
  Canvas blurred = Blur(mask, 3);
  Canvas c(32, 40, Rgb(255, 255, 255));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 32; ++x) {
      float darkness = 0.55f * blurred.at(x, y).alpha;
      c.Set(x, y, Scale(Rgb(255, 255, 255), 1 - darkness));
    }
  }
  return c;
}

}  // namespace

std::vector<Job> ControlJobs() {
  // A constant: the lambdas below read it without capturing it.
  constexpr Archive I = Archive::Interface;
  std::vector<Job> jobs;

  struct ButtonSpec {
    const char* stem;
    const char* label;
    int w, h;
    Color matte;
    TgaFormat format;
  };
  const ButtonSpec buttons[] = {
      {"about", "ABOUT", 205, 20, WellMatte, {TgaType::Rle, 24}},
      {"pic", "PICTURES", 205, 20, WellMatte, {TgaType::Rle, 24}},
      {"mus", "MUSIC", 205, 20, WellMatte, {TgaType::Rle, 24}},
      {"info", "INFO", 110, 25, PanelMatte, {TgaType::Raw, 24}},
      {"help", "HELP", 110, 25, PanelMatte, {TgaType::Raw, 24}},
      {"exit", "EXIT", 110, 25, PanelMatte, {TgaType::Raw, 32}},
      {"back", "BACK", 110, 25, PanelMatte, {TgaType::Raw, 32}},
      // The quit dialog draws its buttons at alpha 190; keep them out of 32-bit run-length
      // files, whose literal packets would carry a stored alpha of 255 past that.
      {"yes", "YES", 110, 23, Rgb(14, 22, 34), {TgaType::Rle, 24}},
      {"no", "NO", 110, 23, Rgb(14, 22, 34), {TgaType::Raw, 24}},
  };
  for (const ButtonSpec& b : buttons) {
    jobs.push_back(
        Job{std::string(b.stem) + " buttons", 0.2f, [b](const Context& ctx) {
              std::string stem = b.stem;
              return std::vector<Output>{
                  MakeTga(I, stem + "_h.tga", Button(ctx.font, b.w, b.h, b.label, true, b.matte),
                          Keying::Black, b.format),
                  MakeTga(I, stem + "_n.tga", Button(ctx.font, b.w, b.h, b.label, false, b.matte),
                          Keying::Black, b.format)};
            }});
  }

  jobs.push_back(
      Job{"scroll bar", 0.1f, [](const Context&) {
            TgaFormat rle{TgaType::Rle, 24};
            return std::vector<Output>{
                MakeTga(I, "scroll_up_on.tga", ScrollArrow(true, true), Keying::Black, rle),
                MakeTga(I, "scroll_up_off.tga", ScrollArrow(true, false), Keying::Black, rle),
                MakeTga(I, "scroll_dn_on.tga", ScrollArrow(false, true), Keying::Black, rle),
                MakeTga(I, "scroll_dn_off.tga", ScrollArrow(false, false), Keying::Black, rle),
                MakeTga(I, "scroll_mid.tga", ScrollMiddle(), Keying::Black, rle)};
          }});

  jobs.push_back(
      Job{"player", 0.1f, [](const Context&) {
            TgaFormat raw{TgaType::Raw, 24};
            return std::vector<Output>{
                MakeTga(I, "ff_n.tga", Forward(false), Keying::Black, raw),
                MakeTga(I, "ff_h.tga", Forward(true), Keying::Black, raw),
                MakeTga(I, "rw_n.tga", Rewind(false), Keying::Black, raw),
                MakeTga(I, "rw_h.tga", Rewind(true), Keying::Black, raw),
                MakeTga(I, "play_n.tga", Play(false), Keying::Black, raw),
                MakeTga(I, "play_h.tga", Play(true), Keying::Black, raw),
                MakeTga(I, "pause_n.tga", Pause(false), Keying::Black, raw),
                MakeTga(I, "pause_h.tga", Pause(true), Keying::Black, raw),
                MakeTga(I, "mus_border.tga", PlayerFrame(), Keying::Black, {TgaType::Rle, 32})};
          }});

  jobs.push_back(Job{"cursor", 0.1f, [](const Context&) {
                       return std::vector<Output>{
                           MakeTga(I, "cursor.tga", Cursor(), Keying::Alpha, {TgaType::Raw, 32}),
                           MakeTga(I, "shadow.tga", Shadow(), Keying::None, {TgaType::Raw, 24})};
                     }});
  return jobs;
}
