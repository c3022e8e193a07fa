// The screens' backgrounds (800 x 600, drawn centred, so image pixels are screen pixels),
// the loading screen and the quit panel.
#include <cmath>

#include "content/generate/draw.h"
#include "content/generate/jobs.h"
#include "content/generate/layout.h"
#include "content/generate/noise.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"

using namespace theme;

namespace {

TextStyle Small(Color c) {
  TextStyle s;
  s.top = c;
  s.bottom = Mix(c, Rgb(0, 0, 0), 0.25f);
  s.shadow = true;
  return s;
}

// The pack's name as one line: title and subtitle.
std::string PackName(const PackInfo& pack) {
  if (pack.subtitle.empty()) return pack.title;
  return pack.title + " \u00B7 " + pack.subtitle;
}

// The pack's title centred on the screen, enlarged as far as `scale` allows within the width.
void PaintPackTitle(Canvas& c, const Unifont& font, int y, const std::string& text, int scale) {
  PaintTitle(c, font, 400, y, text, TitleScale(font, text, scale, 760), true);
}

// Title of a page at the top left, the pack's name at the top right, a rule below them.
void PaintHeader(Canvas& c, const Context& ctx, const std::string& title) {
  const Unifont& font = ctx.font;
  PaintTitle(c, font, areas::Panel.x + 4, 38, title, 3, false);
  TextStyle label = Small(IceDim);
  std::string name = PackName(ctx.pack);
  int right = areas::Panel.x + areas::Panel.w;
  DrawText(c, font, right - TextWidth(font, name, label), 64, name, label);
  for (int x = areas::Panel.x; x < right; ++x) {
    float t = (x - areas::Panel.x) / static_cast<float>(right - areas::Panel.x);
    float a = 0.8f * std::sin(t * 3.14159f);
    c.Blend(x, 96, Steel, a);
    c.Blend(x, 97, Rgb(0, 0, 0), a * 0.5f);
  }
}

// The plate behind the column of navigation buttons, from screen y `bottom` to `top`.
void PaintNavPlate(Canvas& c, int bottom, int top) {
  Rect plate = FromScreen(535, bottom, 130, top - bottom);
  PaintPanel(c, plate, 8);
  PaintScrews(c, plate);
}

void PaintScrollSlot(Canvas& c) {
  PaintWell(c, areas::ScrollSlot, 5);
}

void PaintCommentWell(Canvas& c) {
  PaintWell(c, areas::CommentWell, 5);
}

// What every content screen shares: backdrop, header, panel, comment well, navigation plate
// (back, info, help, exit) and the scroll slot.
Canvas ContentPage(const Context& ctx, const std::string& title, uint32_t seed) {
  Canvas c(800, 600);
  PaintBackdrop(c, seed);
  PaintHeader(c, ctx, title);
  PaintPanel(c, areas::Panel, 12);
  PaintNavPlate(c, 208, 352);
  PaintCommentWell(c);
  PaintScrollSlot(c);
  return c;
}

Canvas TextPage(const Context& ctx, const std::string& title, uint32_t seed) {
  Canvas c = ContentPage(ctx, title, seed);
  PaintWell(c, areas::TextWell, 6);
  return c;
}

Canvas PicturesPage(const Context& ctx) {
  Canvas c = ContentPage(ctx, "PICTURES", 5);
  PaintWell(c, areas::ThumbWell, 6);
  // Faint frames where the nine thumbnails sit.
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) {
      Rect cell = FromScreen(170 + col * 110, 375 - r * 85, 100, 75);
      RoundBox frame{cell.x - 2.5f, cell.y - 2.5f, cell.w + 5.0f, cell.h + 5.0f, 3};
      StrokeShape(c, frame.Bounds(), frame, 1.0f, 0.5f,
                  [](float, float) { return Rgb(40, 66, 94); });
    }
  }
  return c;
}

Canvas MusicPage(const Context& ctx) {
  const Unifont& font = ctx.font;
  Canvas c = ContentPage(ctx, "MUSIC", 6);
  PaintWell(c, areas::PlaylistWell, 6);
  // Faint stripes behind alternate playlist lines.
  for (int k = 0; k < 7; ++k) {
    Rect line = FromScreen(166, 435 - 17 * k - 1, 326, 17);
    if (k % 2 == 1) FillRect(c, line.x, line.y, line.w, line.h, Rgb(20, 34, 50), 0.5f);
  }
  PaintWell(c, areas::PlayerDeck, 8);
  // A still equaliser beside the player, in the theme's steel and amber.
  Rect eq = FromScreen(318, 214, 170, 60);
  Random random(42);
  for (int bar = 0; bar < 17; ++bar) {
    float level =
        0.25f + 0.7f * std::fabs(std::sin(bar * 0.55f + 0.6f)) * (0.6f + 0.4f * random.Uniform());
    int blocks = static_cast<int>(level * 10);
    for (int b = 0; b < blocks; ++b) {
      Color col = b >= 8 ? Amber : b >= 6 ? Mix(Steel, Amber, 0.5f) : Steel;
      FillRect(c, eq.x + bar * 10, eq.y + eq.h - 6 - b * 6, 8, 4, col, 0.85f);
    }
  }
  TextStyle label = Small(IceDim);
  DrawText(c, font, 176, FromScreen(0, 257, 0, 16).y, "PLAYER", label);
  return c;
}

Canvas MainPage(const Context& ctx) {
  const Unifont& font = ctx.font;
  Canvas c(800, 600);
  PaintBackdrop(c, 1);
  PaintPackTitle(c, font, 40, ctx.pack.title, 6);
  PaintPackTitle(c, font, 150, ctx.pack.subtitle, 2);
  TextStyle tag = Small(IceDim);
  DrawTextCentred(c, font, 400, 196, "sixteen pictures \u00B7 seven modules", tag);
  PaintPanel(c, areas::MainPanel, 12);
  // Slots for the three large buttons, each with its emblem to the left: a star for the
  // credits, a framed picture, two notes.
  const char* emblems[3] = {"\u2605", "\u25A3", "\u266B"};
  for (int k = 0; k < 3; ++k) {
    Rect slot = Grow(FromScreen(245, 315 - 45 * k, 205, 20), 3);
    PaintWell(c, slot, 10);
    PaintTitle(c, font, 206, slot.y + slot.h / 2 - 27, emblems[k], 3, true);
  }
  PaintNavPlate(c, 208, 322);
  PaintCommentWell(c);
  return c;
}

// The loading screen, drawn at (0, 0): a planet's rim under the night sky, the pack's name,
// and a groove whose channel is exactly where the viewer draws its progress bar (x 469 to
// 728, y 112 to 115, growing leftwards from 728).
Canvas LoadingScreen(const Context& ctx) {
  const Unifont& font = ctx.font;
  Canvas c(800, 600);
  PaintBackdrop(c, 11);
  // The planet: a huge disc below the screen, dark, with a thin lit rim and a haze above it.
  const float cx = 260, cy = 1650, r = 1250;
  for (int y = 300; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
      if (d > 60) continue;
      if (d > 0) {
        float haze = std::exp(-d / 14.0f);
        c.Blend(x, y, Rgb(70, 150, 230), 0.55f * haze);
        continue;
      }
      float depth = -d;
      float surface = 0.5f + 0.5f * Fbm(x / 90.0f, y / 30.0f, 4, 77);
      Color ground = Mix(Rgb(6, 14, 24), Rgb(16, 38, 58), surface);
      float rim = std::exp(-depth / 3.0f);
      float dusk = std::exp(-depth / 60.0f) * 0.6f;
      Color col = Add(ground, Add(Scale(Rgb(170, 220, 255), rim), Scale(Rgb(30, 70, 110), dusk)));
      c.Set(x, y, col);
    }
  }
  PaintPackTitle(c, font, 70, ctx.pack.title, 7);
  PaintPackTitle(c, font, 200, ctx.pack.subtitle, 3);
  TextStyle tag = Small(IceDim);
  DrawTextCentred(c, font, 400, 262, "a pack of sixteen pictures and seven modules", tag);

  // The groove around the bar's channel, and the channel itself.
  const Rect bar = areas::LoadingBar;
  PaintWell(c, Grow(bar, 4), 5);
  FillRect(c, bar.x, bar.y, bar.w, bar.h, Rgb(3, 6, 12));
  TextStyle label = Small(Ice);
  label.bold = true;
  DrawText(c, font, bar.x - 8 - TextWidth(font, "LOADING", label), bar.y - 7, "LOADING", label);
  // Tick marks under the groove, every tenth of the way.
  for (int k = 0; k <= 10; ++k) {
    int x = bar.x + bar.w - 1 - static_cast<int>(std::lround(k * (bar.w - 1) / 10.0));
    FillRect(c, x, bar.y + bar.h + 6, 1, k % 5 == 0 ? 4 : 2, IceDim, 0.8f);
  }
  return c;
}

// The quit panel, 320 x 170, drawn centred (x 240 to 560, y 215 to 385) at alpha 190. It is
// a 32-bit image so that the corners outside its rounded edge can be left out (alpha 0);
// uncompressed, since literal packets of a run-length file would keep their stored alpha of
// 255 and make the panel opaque.
Canvas QuitPanel(const Unifont& font) {
  Canvas c(320, 170, Glass, 0);
  RoundBox shape{0.5f, 0.5f, 319, 169, 12};
  Box all{0, 0, 320, 170};
  FillShape(c, all, shape, [](float, float y) {
    return Mix(Rgb(30, 50, 74), Rgb(10, 18, 28), std::clamp(y / 170.0f, 0.0f, 1.0f));
  });
  StrokeShape(c, all, shape, 1.5f, 1.0f, [](float, float) { return Rgb(110, 160, 210); });
  PaintTitle(c, font, 160, 10, "LEAVE THE PACK?", 2, true);
  // Wells behind the two buttons: yes at screen (340, 295), no at (340, 260), 110 x 23.
  PaintWell(c, Rect{100 - 3, 67 - 3, 110 + 6, 23 + 6}, 8);
  PaintWell(c, Rect{100 - 3, 102 - 3, 110 + 6, 23 + 6}, 8);
  // The hint gets a dark plate of its own: the panel is drawn translucent, and without it
  // whatever lies behind the panel (the music button on the main menu) shows through the
  // letters.
  const std::string hintText = "YES ends the show, NO goes back.";
  TextStyle hint = Small(Ice);
  int hintWidth = TextWidth(font, hintText, hint);
  RoundBox plate{160 - hintWidth / 2.0f - 10, 135, hintWidth + 20.0f, 22, 6};
  FillShape(c, plate.Bounds(), plate, [](float, float) { return Rgb(4, 7, 12); });
  StrokeShape(c, plate.Bounds(), plate, 1.0f, 0.5f, [](float, float) { return Rgb(44, 70, 98); });
  DrawTextCentred(c, font, 160, 138, hintText, hint);
  return c;
}

}  // namespace

std::vector<Job> InterfaceJobs() {
  const Archive I = Archive::Interface;
  std::vector<Job> jobs;
  auto add = [&](const std::string& what, float cost, auto paint) {
    jobs.push_back(Job{what, cost, paint});
  };
  add("main.tga", 2, [=](const Context& ctx) {
    return std::vector<Output>{MakeTga(I, "main.tga", MainPage(ctx), Keying::None)};
  });
  const char* texts[3][3] = {
      {"about.tga", "ABOUT", "2"}, {"info.tga", "INFO", "3"}, {"help.tga", "HELP", "4"}};
  for (auto& t : texts) {
    std::string name = t[0], title = t[1];
    uint32_t seed = static_cast<uint32_t>(t[2][0] - '0');
    add(name, 2, [=](const Context& ctx) {
      return std::vector<Output>{
          MakeTga(I, name, TextPage(ctx, title, seed), Keying::None, {TgaType::Rle, 24})};
    });
  }
  add("loading.tga", 3, [=](const Context& ctx) {
    return std::vector<Output>{MakeTga(I, "loading.tga", LoadingScreen(ctx), Keying::None)};
  });
  add("quit.tga", 0.3f, [=](const Context& ctx) {
    return std::vector<Output>{
        MakeTga(I, "quit.tga", QuitPanel(ctx.font), Keying::Alpha, {TgaType::Raw, 32})};
  });
  add("pictures.tga", 2, [=](const Context& ctx) {
    return std::vector<Output>{MakeTga(I, "pictures.tga", PicturesPage(ctx), Keying::None)};
  });
  add("music.tga", 2, [=](const Context& ctx) {
    return std::vector<Output>{MakeTga(I, "music.tga", MusicPage(ctx), Keying::None)};
  });
  return jobs;
}
