/*
 * Builds the list of what start-up loads by walking through the load sequence, screen by screen,
 * and adding a row to an EntryList at each step. The same walk serves both public functions: with
 * repeats off, an entry met again is skipped, and with repeats on it gets a row at each load. The
 * order of calls in MakeEntries is therefore the order of the result, and a changed load order in
 * the viewer has to be followed here. Each list is built on first use and kept for the rest of the
 * run.
 */
#include "contract/viewer_entries.h"

#include "contract/layout.h"
#include "contract/manifest.h"
#include "contract/screen_entries.h"

namespace {

// Rows are appended, and duplicates tested, in Add alone; the other adding methods work out its
// arguments and end there.
class EntryList {
 public:
  explicit EntryList(bool repeats) : repeats_(repeats) {}
  // The row keeps what as a bare pointer, so the text must outlive the list, as string literals
  // do.
  void Add(bool pack, const std::string& name, EntryRole role, uint8_t alpha, bool keyed,
           ScreenRect place, const char* what) {
    // Archive and name together identify an entry, so one name in both archives gives two rows.
    // The first row wins: without repeats, a later load with another alpha, keying or place leaves
    // no row.
    for (const ViewerEntry& entry : entries_) {
      if (!repeats_ && entry.packArchive == pack && entry.name == name) return;  // loaded before
    }
    entries_.push_back(ViewerEntry{pack, name, role, alpha, keyed, place, what});
  }
  // Passes false for pack, so it fits interface images only; modules and full pictures go through
  // Add directly.
  void Image(const ImageEntry& image, EntryRole role, const char* what,
             ScreenRect place = ScreenRect{}) {
    Add(false, image.name, role, image.alpha, image.keyed, place, what);
  }
  // A button loads its lit image first, then its normal one.
  void Button(const ButtonImages& button, ScreenRect place, const char* what) {
    Image(button.highlighted, EntryRole::Button, what, place);
    Image(button.normal, EntryRole::Button, what, place);
  }
  // A player button loads its normal image first, then its lit one.
  void PlayerButton(const ImageEntry& normal, const ImageEntry& lit, const PlayerBand& band,
                    const char* what) {
    // Both ends of a band are inclusive, hence the + 1: the rewind band, 10 to 34, is 25 wide, and
    // rows 5 to 20 make 16 high.
    uint32_t width = static_cast<uint32_t>(band.right - band.left + 1);
    uint32_t height = static_cast<uint32_t>(PlayerButtonTop - PlayerButtonBottom + 1);
    // The corner stays 0, 0 because a band is relative to the panel; only the size counts here.
    ScreenRect size{0, 0, width, height};
    Image(normal, EntryRole::Button, what, size);
    Image(lit, EntryRole::Button, what, size);
  }
  void Comments(const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
      Image(entries::Keyed(names[i]), EntryRole::Comment, "a comment");
  }
  // Moves the rows out, so it must be the last call on the list.
  std::vector<ViewerEntry> Take() { return std::move(entries_); }

 private:
  bool repeats_;  // an entry loaded again appears again
  std::vector<ViewerEntry> entries_;
};

void AddNavigationButtons(EntryList& list) {
  list.Button(entries::BackButton, layout::BackButton, "the back button");
  list.Button(entries::InfoButton, layout::InfoButton, "the info button");
  list.Button(entries::HelpButton, layout::HelpButton, "the help button");
  list.Button(entries::ExitButton, layout::ExitButton, "the exit button");
}

// The pieces carry an all-zero place, so their size has to be checked by role, not by rectangle.
void AddScrollBar(EntryList& list) {
  for (const ImageEntry& piece :
       {entries::ScrollDownLit, entries::ScrollDownUnlit, entries::ScrollUpLit,
        entries::ScrollUpUnlit, entries::ScrollMiddle}) {
    list.Image(piece, EntryRole::ScrollPiece, "a piece of the scroll bar");
  }
}

void AddTextPage(EntryList& list, const ImageEntry& background, const ImageEntry& text) {
  list.Image(background, EntryRole::Background, "a page background");
  list.Image(text, EntryRole::TextPage, "a text page");
  AddNavigationButtons(list);
  AddScrollBar(list);
}

// For example, the info button is added by the main menu and by five pages: its two images give
// twelve rows with repeats and two without.
std::vector<ViewerEntry> MakeEntries(bool repeats) {
  EntryList list(repeats);
  list.Image(entries::Loading, EntryRole::Loading, "the loading screen");
  list.Image(entries::Font, EntryRole::Font, "the font");
  for (const char* module : ModulePaths) {
    list.Add(true, module, EntryRole::Module, 255, false, ScreenRect{}, "a module");
  }
  // The main menu, and with it every comment image.
  list.Image(entries::MainBackground, EntryRole::Background, "a page background");
  list.Button(entries::AboutButton, layout::AboutButton, "the about button");
  list.Button(entries::PicturesButton, layout::PicturesButton, "the pictures button");
  list.Button(entries::MusicButton, layout::MusicButton, "the music button");
  // Added one by one because AddNavigationButtons would also bring in the back button, which the
  // main menu lacks.
  list.Button(entries::InfoButton, layout::InfoButton, "the info button");
  list.Button(entries::HelpButton, layout::HelpButton, "the help button");
  list.Button(entries::ExitButton, layout::ExitButton, "the exit button");
  list.Comments(InterfaceCommentNames, InterfaceCommentCount);
  list.Comments(PictureCommentNames, PictureCount);
  list.Comments(ModuleCommentNames, ModuleCount);
  // The text pages in the order start-up builds them.
  AddTextPage(list, entries::AboutBackground, entries::AboutText);
  AddTextPage(list, entries::InfoBackground, entries::InfoText);
  AddTextPage(list, entries::HelpBackground, entries::HelpText);
  // The gallery: each thumbnail, then its picture.
  list.Image(entries::PicturesBackground, EntryRole::Background, "a page background");
  AddNavigationButtons(list);
  AddScrollBar(list);
  for (int i = 0; i < PictureCount; ++i) {
    // The entry's defaults apply: alpha 255 and no keying, so black in a thumbnail stays visible.
    list.Image(ImageEntry{ThumbnailNames[i]}, EntryRole::Thumbnail, "a thumbnail");
    list.Add(true, PictureNames[i], EntryRole::Picture, 255, false, ScreenRect{}, "a picture");
  }
  // The music screen and its player.
  list.Image(entries::MusicBackground, EntryRole::Background, "a page background");
  AddNavigationButtons(list);
  AddScrollBar(list);
  list.PlayerButton(entries::ForwardNormal, entries::ForwardLit, PlayerForwardBand,
                    "the player's forward button");
  list.PlayerButton(entries::RewindNormal, entries::RewindLit, PlayerRewindBand,
                    "the player's rewind button");
  list.PlayerButton(entries::PlayNormal, entries::PlayLit, PlayerPlayBand,
                    "the player's play button");
  list.PlayerButton(entries::PauseNormal, entries::PauseLit, PlayerPauseBand,
                    "the player's pause button");
  list.Image(entries::PlayerFrame, EntryRole::PlayerFrame, "the player's panel");
  // The quit dialog is translucent.
  list.Image(entries::QuitBackground, EntryRole::Panel, "the quit panel");
  list.Button(entries::YesButton, layout::YesButton, "the yes button");
  list.Button(entries::NoButton, layout::NoButton, "the no button");
  list.Image(entries::Cursor, EntryRole::Cursor, "the cursor");
  list.Image(entries::CursorShadow, EntryRole::Cursor, "the cursor's shadow");
  return list.Take();
}

}  // namespace

const std::vector<ViewerEntry>& ViewerEntries() {
  // A function-local static is initialised once, even with several threads calling, and the
  // returned reference stays valid until the program exits.
  static const std::vector<ViewerEntry> entries = MakeEntries(false);
  return entries;
}

const std::vector<ViewerEntry>& ViewerLoads() {
  static const std::vector<ViewerEntry> loads = MakeEntries(true);
  return loads;
}
