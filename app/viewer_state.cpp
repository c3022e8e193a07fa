/*
 * Gathers the viewer's current state into one JSON object for scripted runs, and says which
 * top-level key names that object has. ViewerState reads the shared globals, the input state and
 * the pages' controls at the moment of the call, and the helpers above it each turn one part into
 * JSON. Controls are found by kind or by id, and their kind is checked before a cast to the
 * concrete type. Where a page, control or open picture is absent, the helpers mostly give null or
 * an empty array, so the keys are the same on every screen.
 */
#include "app/viewer_state.h"

#include "app/state_json.h"
#include "audio/playlist.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "ui/comment_view.h"
#include "ui/image_button.h"
#include "ui/picture_thumb.h"
#include "ui/player_control.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_image.h"

namespace {

// IsViewerStateKey answers from this table alone, so it has to match the names ViewerState writes:
// a key added only there would be reported as unknown.
constexpr std::string_view StateKeys[] = {
    "frame",       "time",    "screen", "screen_name", "cursor",        "buttons",
    "last_action", "module",  "order",  "row",         "paused",        "gallery_row",
    "picture",     "zoom",    "offset", "scroll",      "scroll_bottom", "lit",
    "arrow",       "comment", "keys",   "quit_return", "running",
};

// The text pages' windows: the control that scrolls their text.
constexpr int32_t TextWindowId = 8;
// The music page's player panel, and the gallery's first thumbnail.
constexpr int32_t PlayerId = 10;
// Equal to PlayerId without a clash, because ids are looked up within one page.
constexpr int32_t FirstThumbId = 10;

Page* PageOf(int32_t screen) {
  const ScreenRow* row = ScreenRowFor(screen);
  return row != nullptr ? row->page : nullptr;
}

// The cast is unchecked, so T must be the class that kind stands for. Empty slots are skipped, and
// a null page gives null, which lets callers pass PageOf's result straight in.
template <typename T>
T* FirstOfKind(const Page* page, ControlKind kind) {
  if (page == nullptr) return nullptr;
  for (int32_t i = 0; i < page->count; ++i) {
    if (page->controls[i] != nullptr && page->controls[i]->kind == kind) {
      return static_cast<T*>(page->controls[i]);
    }
  }
  return nullptr;
}

StateJson Pair(int64_t x, int64_t y) {
  return StateJson::array({x, y});
}

// Which comment image a comment area shows: its entry name, or null for none.
StateJson CommentName(const Texture* image) {
  // The image is recognised by its address in the texture tables, not by its contents; the same
  // index then picks the name, so each name table must keep its texture table's order. An image
  // from none of them gives "?".
  if (image == nullptr) return nullptr;
  for (int i = 0; i < InterfaceCommentCount; ++i) {
    if (image == &InterfaceComments[i]) return StateJson(InterfaceCommentNames[i]);
  }
  for (int i = 0; i < PictureCount; ++i) {
    if (image == &PictureComments[i]) return StateJson(PictureCommentNames[i]);
  }
  for (int i = 0; i < ModuleCount; ++i) {
    if (image == &ModuleComments[i]) return StateJson(ModuleCommentNames[i]);
  }
  return StateJson("?");
}

// The comment that shows: the current page's, or on the quit dialog the page behind it;
// none while a full picture covers the gallery.
StateJson ShownComment() {
  const Page* page = ScreenId == ScreenId::Quit ? QuitBackdrop : PageOf(ScreenId);
  if (ScreenId == ScreenId::Pictures && PictureOpen) return nullptr;
  auto* comment = FirstOfKind<CommentView>(page, ControlKind::CommentView);
  return comment != nullptr ? CommentName(comment->image) : nullptr;
}

// The ids come in the page's control order, which matters when a script compares the whole array.
StateJson LitButtons(const Page* page) {
  StateJson lit = StateJson::array();
  if (page == nullptr) return lit;
  for (int32_t i = 0; i < page->count; ++i) {
    const Control* control = page->controls[i];
    if (control == nullptr || control->kind != ControlKind::ImageButton) continue;
    if (static_cast<const ImageButton*>(control)->IsHighlighted()) {
      lit.push_back(control->id);
    }
  }
  return lit;
}

StateJson LitArrow(const Page* page) {
  auto* bar = FirstOfKind<ScrollBar>(page, ControlKind::ScrollBar);
  return bar != nullptr ? StateJson(bar->GetState()) : nullptr;
}

const ScrollImage* TextWindow(const Page& page) {
  const Control* control = page.FindControl(TextWindowId);
  if (control == nullptr || control->kind != ControlKind::ScrollImage) return nullptr;
  return static_cast<const ScrollImage*>(control);
}

// Each text page's scrolled rows, or whether its window shows the text's last row.
StateJson TextScroll(bool bottom) {
  StateJson scroll = StateJson::object();
  const std::pair<const char*, const Page*> pages[] = {
      {"info", &InfoPage}, {"about", &AboutPage}, {"help", &HelpPage}};
  for (auto [name, page] : pages) {
    const ScrollImage* window = TextWindow(*page);
    if (window == nullptr) {
      scroll[name] = nullptr;
    } else if (bottom) {
      // Widened to 64 bits so the sum cannot overflow. With a 400-row window on a 900-row image,
      // scroll 500 gives 901 > 900, true, and scroll 499 gives 900 > 900, false. An image shorter
      // than the window is at its bottom already at scroll 0.
      int64_t shown = int64_t{window->scroll} + window->height;
      scroll[name] = shown + 1 > int64_t{window->image->height};
    } else {
      scroll[name] = window->scroll;
    }
  }
  return scroll;
}

// Depends on PictureOpen, not on the current screen, and searches the gallery page whichever
// screen shows.
const PictureThumb* OpenThumb() {
  if (!PictureOpen) return nullptr;
  const Control* control = PicturesPage.FindControl(OpenThumbId);
  if (control == nullptr || control->kind != ControlKind::PictureThumb) return nullptr;
  return static_cast<const PictureThumb*>(control);
}

StateJson KeysDown() {
  StateJson keys = StateJson::array();
  for (int code = 0; code < 256; ++code) {
    if (InputState.Keys[code] != 0) keys.push_back(code);
  }
  return keys;
}

}  // namespace

bool IsViewerStateKey(std::string_view key) {
  for (std::string_view known : StateKeys) {
    if (key == known) return true;
  }
  return false;
}

StateJson ViewerState(uint64_t frames, bool running) {
  StateJson state = StateJson::object();
  state["frame"] = static_cast<int64_t>(frames);
  state["time"] = InputState.FrameTime;
  state["screen"] = ScreenId;
  const ScreenRow* screen = ScreenRowFor(ScreenId);
  state["screen_name"] = screen != nullptr ? StateJson(screen->name) : nullptr;
  state["cursor"] = Pair(InputState.CursorX, InputState.CursorY);
  StateJson buttons = StateJson::array();
  for (uint8_t button : InputState.MouseState.Buttons) buttons.push_back(button);
  state["buttons"] = buttons;
  state["last_action"] = InputState.LastActionTime;

  // The module and its position: the order in the low half, the row in the high half.
  uint32_t position = Playlist[CurrentModule].GetPosition();
  state["module"] = CurrentModule;
  // For example, position 0x00100003 is order 3, row 16.
  state["order"] = position & 0xFFFF;
  state["row"] = position >> 16;
  const Control* player = MusicPage.FindControl(PlayerId);
  // Read from the music page even when another screen shows; false if that page has no player
  // control.
  bool paused = player != nullptr && player->kind == ControlKind::PlayerControl &&
                static_cast<const PlayerControl*>(player)->IsPaused();
  state["paused"] = paused;

  state["gallery_row"] = GalleryTopRow;
  const PictureThumb* thumb = OpenThumb();
  // The thumbnails' ids count up from FirstThumbId, so an open thumbnail with id 13 is picture 3.
  // Picture and offset are null together, while zoom is written either way.
  state["picture"] = thumb != nullptr ? StateJson(OpenThumbId - FirstThumbId) : nullptr;
  state["zoom"] = ShortestFloat(PictureZoom);
  state["offset"] = thumb != nullptr ? Pair(thumb->offsetX, thumb->offsetY) : nullptr;

  state["scroll"] = TextScroll(false);
  state["scroll_bottom"] = TextScroll(true);
  // The lit buttons and the arrow come from the current screen's own table row, whereas
  // ShownComment turns to QuitBackdrop on the quit dialog.
  const Page* page = PageOf(ScreenId);
  state["lit"] = LitButtons(page);
  state["arrow"] = LitArrow(page);
  state["comment"] = ShownComment();
  state["keys"] = KeysDown();
  state["quit_return"] = QuitReturnScreen;
  state["running"] = running;
  return state;
}
