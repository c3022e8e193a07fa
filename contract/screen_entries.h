// The interface archive's images by the screen or control that loads them, with how each is
// decoded. The screens and controls load exactly these, and ViewerEntries (viewer_entries.h)
// lists them in the order start-up loads them, for `zyt check` and the pack builder: a new
// image is one line here and one load where it is drawn.
#pragma once

#include <cstdint>

// One image: its entry name, the alpha of its visible pixels, and whether black is keyed out
// (made fully transparent).
struct ImageEntry {
  const char* name;
  uint8_t alpha = 255;
  bool keyed = false;
};

// A button's two images: lit while the cursor is over it, and normal.
struct ButtonImages {
  ImageEntry highlighted;
  ImageEntry normal;
};

namespace entries {

// Alpha of the quit dialog's panel and buttons: the page behind shows through.
inline constexpr uint8_t QuitPanelAlpha = 190;

constexpr ButtonImages Button(const char* highlighted, const char* normal, uint8_t alpha = 255) {
  return ButtonImages{ImageEntry{highlighted, alpha, true}, ImageEntry{normal, alpha, true}};
}
constexpr ImageEntry Keyed(const char* name) {
  return ImageEntry{name, 255, true};
}

// Start-up: the loading screen, the font, the cursor and its shadow.
inline constexpr ImageEntry Loading{"loading.tga"};
inline constexpr ImageEntry Font = Keyed("font.tga");
inline constexpr ImageEntry Cursor{"cursor.tga"};
inline constexpr ImageEntry CursorShadow{"shadow.tga", 128};

// The page backgrounds, and the text pages' tall text images.
inline constexpr ImageEntry MainBackground{"main.tga"};
inline constexpr ImageEntry AboutBackground{"about.tga"};
inline constexpr ImageEntry InfoBackground{"info.tga"};
inline constexpr ImageEntry HelpBackground{"help.tga"};
inline constexpr ImageEntry PicturesBackground{"pictures.tga"};
inline constexpr ImageEntry MusicBackground{"music.tga"};
inline constexpr ImageEntry QuitBackground{"quit.tga", QuitPanelAlpha};
inline constexpr ImageEntry AboutText = Keyed("txtabout.tga");
inline constexpr ImageEntry InfoText = Keyed("txtinfo.tga");
inline constexpr ImageEntry HelpText = Keyed("txthelp.tga");

// The main menu's large buttons, the small buttons every screen but the quit dialog has, and
// the quit dialog's.
inline constexpr ButtonImages AboutButton = Button("about_h.tga", "about_n.tga");
inline constexpr ButtonImages PicturesButton = Button("pic_h.tga", "pic_n.tga");
inline constexpr ButtonImages MusicButton = Button("mus_h.tga", "mus_n.tga");
inline constexpr ButtonImages BackButton = Button("back_h.tga", "back_n.tga");
inline constexpr ButtonImages InfoButton = Button("info_h.tga", "info_n.tga");
inline constexpr ButtonImages HelpButton = Button("help_h.tga", "help_n.tga");
inline constexpr ButtonImages ExitButton = Button("exit_h.tga", "exit_n.tga");
inline constexpr ButtonImages YesButton = Button("yes_h.tga", "yes_n.tga", QuitPanelAlpha);
inline constexpr ButtonImages NoButton = Button("no_h.tga", "no_n.tga", QuitPanelAlpha);

// The scroll bar's arrows, lit and unlit, and its middle piece.
inline constexpr ImageEntry ScrollDownLit = Keyed("scroll_dn_on.tga");
inline constexpr ImageEntry ScrollDownUnlit = Keyed("scroll_dn_off.tga");
inline constexpr ImageEntry ScrollUpLit = Keyed("scroll_up_on.tga");
inline constexpr ImageEntry ScrollUpUnlit = Keyed("scroll_up_off.tga");
inline constexpr ImageEntry ScrollMiddle = Keyed("scroll_mid.tga");

// The music player's panel: its frame and its buttons, normal and lit.
inline constexpr ImageEntry PlayerFrame = Keyed("mus_border.tga");
inline constexpr ImageEntry ForwardNormal = Keyed("ff_n.tga");
inline constexpr ImageEntry ForwardLit = Keyed("ff_h.tga");
inline constexpr ImageEntry RewindNormal = Keyed("rw_n.tga");
inline constexpr ImageEntry RewindLit = Keyed("rw_h.tga");
inline constexpr ImageEntry PlayNormal = Keyed("play_n.tga");
inline constexpr ImageEntry PlayLit = Keyed("play_h.tga");
inline constexpr ImageEntry PauseNormal = Keyed("pause_n.tga");
inline constexpr ImageEntry PauseLit = Keyed("pause_h.tga");

}  // namespace entries
