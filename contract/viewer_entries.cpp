#include "contract/viewer_entries.h"

#include "contract/layout.h"
#include "contract/manifest.h"

namespace {

class EntryList {
 public:
  void Add(bool pack, const std::string& name, EntryRole role, uint8_t alpha, bool keyed,
           ScreenRect place, const char* what) {
    for (const ViewerEntry& entry : entries_) {
      if (entry.packArchive == pack && entry.name == name) return;  // loaded before
    }
    entries_.push_back(ViewerEntry{pack, name, role, alpha, keyed, place, what});
  }
  void Image(const std::string& name, EntryRole role, bool keyed, const char* what) {
    Add(false, name, role, 255, keyed, ScreenRect{}, what);
  }
  // A button loads its lit image first, then its normal one.
  void Button(const std::string& stem, ScreenRect place, uint8_t alpha, const char* what) {
    Add(false, stem + "_h.tga", EntryRole::Button, alpha, true, place, what);
    Add(false, stem + "_n.tga", EntryRole::Button, alpha, true, place, what);
  }
  void PlayerButton(const std::string& stem, const PlayerBand& band, const char* what) {
    uint32_t width = static_cast<uint32_t>(band.right - band.left + 1);
    uint32_t height = static_cast<uint32_t>(PlayerButtonTop - PlayerButtonBottom + 1);
    ScreenRect size{0, 0, width, height};
    Add(false, stem + "_n.tga", EntryRole::Button, 255, true, size, what);
    Add(false, stem + "_h.tga", EntryRole::Button, 255, true, size, what);
  }
  std::vector<ViewerEntry> Take() { return std::move(entries_); }

 private:
  std::vector<ViewerEntry> entries_;
};

void AddNavigationButtons(EntryList& list) {
  list.Button("back", layout::BackButton, 255, "the back button");
  list.Button("info", layout::InfoButton, 255, "the info button");
  list.Button("help", layout::HelpButton, 255, "the help button");
  list.Button("exit", layout::ExitButton, 255, "the exit button");
}

void AddScrollBar(EntryList& list) {
  for (const char* name : {"scroll_dn_on.tga", "scroll_dn_off.tga", "scroll_up_on.tga",
                           "scroll_up_off.tga", "scroll_mid.tga"}) {
    list.Image(name, EntryRole::ScrollPiece, true, "a piece of the scroll bar");
  }
}

void AddTextPage(EntryList& list, const char* background, const char* text) {
  list.Image(background, EntryRole::Background, false, "a page background");
  list.Image(text, EntryRole::TextPage, true, "a text page");
  AddNavigationButtons(list);
  AddScrollBar(list);
}

std::vector<ViewerEntry> MakeEntries() {
  EntryList list;
  list.Image("loading.tga", EntryRole::Loading, false, "the loading screen");
  list.Image("font.tga", EntryRole::Font, true, "the font");
  for (const char* module : ModulePaths) {
    list.Add(true, module, EntryRole::Module, 255, false, ScreenRect{}, "a module");
  }
  // The main menu, and with it every comment image.
  list.Image("main.tga", EntryRole::Background, false, "a page background");
  list.Button("about", layout::AboutButton, 255, "the about button");
  list.Button("pic", layout::PicturesButton, 255, "the pictures button");
  list.Button("mus", layout::MusicButton, 255, "the music button");
  list.Button("info", layout::InfoButton, 255, "the info button");
  list.Button("help", layout::HelpButton, 255, "the help button");
  list.Button("exit", layout::ExitButton, 255, "the exit button");
  for (const char* name : InterfaceCommentNames) {
    list.Image(name, EntryRole::Comment, true, "a comment");
  }
  for (const char* name : PictureCommentNames) {
    list.Image(name, EntryRole::Comment, true, "a comment");
  }
  for (const char* name : ModuleCommentNames) {
    list.Image(name, EntryRole::Comment, true, "a comment");
  }
  // The text pages in the order start-up builds them.
  AddTextPage(list, "about.tga", "txtabout.tga");
  AddTextPage(list, "info.tga", "txtinfo.tga");
  AddTextPage(list, "help.tga", "txthelp.tga");
  // The gallery: each thumbnail, then its picture.
  list.Image("pictures.tga", EntryRole::Background, false, "a page background");
  AddNavigationButtons(list);
  AddScrollBar(list);
  for (int i = 0; i < PictureCount; ++i) {
    list.Image(ThumbnailNames[i], EntryRole::Thumbnail, false, "a thumbnail");
    list.Add(true, PictureNames[i], EntryRole::Picture, 255, false, ScreenRect{}, "a picture");
  }
  // The music screen and its player.
  list.Image("music.tga", EntryRole::Background, false, "a page background");
  AddNavigationButtons(list);
  AddScrollBar(list);
  list.PlayerButton("ff", PlayerForwardBand, "the player's forward button");
  list.PlayerButton("rw", PlayerRewindBand, "the player's rewind button");
  list.PlayerButton("play", PlayerPlayBand, "the player's play button");
  list.PlayerButton("pause", PlayerPauseBand, "the player's pause button");
  list.Image("mus_border.tga", EntryRole::PlayerFrame, true, "the player's panel");
  // The quit dialog is translucent.
  list.Add(false, "quit.tga", EntryRole::Panel, 190, false, ScreenRect{}, "the quit panel");
  list.Button("yes", layout::YesButton, 190, "the yes button");
  list.Button("no", layout::NoButton, 190, "the no button");
  list.Image("cursor.tga", EntryRole::Cursor, false, "the cursor");
  list.Add(false, "shadow.tga", EntryRole::Cursor, 128, false, ScreenRect{}, "the cursor's shadow");
  return list.Take();
}

}  // namespace

const std::vector<ViewerEntry>& ViewerEntries() {
  static const std::vector<ViewerEntry> entries = MakeEntries();
  return entries;
}
