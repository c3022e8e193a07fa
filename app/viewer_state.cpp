#include "app/viewer_state.h"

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

constexpr std::string_view StateKeys[] = {
    "frame",       "time",    "screen", "screen_name", "cursor",        "buttons",
    "last_action", "module",  "order",  "row",         "paused",        "gallery_row",
    "picture",     "zoom",    "offset", "scroll",      "scroll_bottom", "lit",
    "arrow",       "comment", "keys",   "quit_return", "running",
};

constexpr const char* ScreenNames[] = {"MainMenu", "Info",     "About", "Help",
                                       "Music",    "Pictures", "Quit"};

// The text pages' windows: the control that scrolls their text.
constexpr int32_t TextWindowId = 8;
// The music page's player panel, and the gallery's first thumbnail.
constexpr int32_t PlayerId = 10;
constexpr int32_t FirstThumbId = 10;

bool IsScreen(int32_t screen) {
  return screen >= ScreenId::MainMenu && screen <= ScreenId::Quit;
}

Page* PageOf(int32_t screen) {
  Page* pages[] = {&MainPage,  &InfoPage,     &AboutPage, &HelpPage,
                   &MusicPage, &PicturesPage, &QuitPage};
  return IsScreen(screen) ? pages[screen] : nullptr;
}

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

JsonValue Pair(int64_t x, int64_t y) {
  return JsonValue::Array().Push(JsonValue::Integer(x)).Push(JsonValue::Integer(y));
}

// Which comment image a comment area shows: its entry name, or null for none.
JsonValue CommentName(const Texture* image) {
  if (image == nullptr) return JsonValue::Null();
  for (int i = 0; i < InterfaceCommentCount; ++i) {
    if (image == &InterfaceComments[i]) return JsonValue::String(InterfaceCommentNames[i]);
  }
  for (int i = 0; i < PictureCount; ++i) {
    if (image == &PictureComments[i]) return JsonValue::String(PictureCommentNames[i]);
  }
  for (int i = 0; i < ModuleCount; ++i) {
    if (image == &ModuleComments[i]) return JsonValue::String(ModuleCommentNames[i]);
  }
  return JsonValue::String("?");
}

// The comment that shows: the current page's, or on the quit dialog the page behind it;
// none while a full picture covers the gallery.
JsonValue ShownComment() {
  const Page* page = ScreenId == ScreenId::Quit ? QuitBackdrop : PageOf(ScreenId);
  if (ScreenId == ScreenId::Pictures && PictureOpen) return JsonValue::Null();
  auto* comment = FirstOfKind<CommentView>(page, ControlKind::CommentView);
  return comment != nullptr ? CommentName(comment->image) : JsonValue::Null();
}

JsonValue LitButtons(const Page* page) {
  JsonValue lit = JsonValue::Array();
  if (page == nullptr) return lit;
  for (int32_t i = 0; i < page->count; ++i) {
    const Control* control = page->controls[i];
    if (control == nullptr || control->kind != ControlKind::ImageButton) continue;
    if (static_cast<const ImageButton*>(control)->IsHighlighted()) {
      lit.Push(JsonValue::Integer(control->id));
    }
  }
  return lit;
}

JsonValue LitArrow(const Page* page) {
  auto* bar = FirstOfKind<ScrollBar>(page, ControlKind::ScrollBar);
  return bar != nullptr ? JsonValue::Integer(bar->GetState()) : JsonValue::Null();
}

const ScrollImage* TextWindow(const Page& page) {
  const Control* control = page.FindControl(TextWindowId);
  if (control == nullptr || control->kind != ControlKind::ScrollImage) return nullptr;
  return static_cast<const ScrollImage*>(control);
}

// Each text page's scrolled rows, or whether its window shows the text's last row.
JsonValue TextScroll(bool bottom) {
  JsonValue scroll = JsonValue::Object();
  const std::pair<const char*, const Page*> pages[] = {
      {"info", &InfoPage}, {"about", &AboutPage}, {"help", &HelpPage}};
  for (auto [name, page] : pages) {
    const ScrollImage* window = TextWindow(*page);
    if (window == nullptr) {
      scroll.Add(name, JsonValue::Null());
    } else if (bottom) {
      int64_t shown = int64_t{window->scroll} + window->height;
      scroll.Add(name, JsonValue::Bool(shown + 1 > int64_t{window->image->height}));
    } else {
      scroll.Add(name, JsonValue::Integer(window->scroll));
    }
  }
  return scroll;
}

const PictureThumb* OpenThumb() {
  if (!PictureOpen) return nullptr;
  const Control* control = PicturesPage.FindControl(OpenThumbId);
  if (control == nullptr || control->kind != ControlKind::PictureThumb) return nullptr;
  return static_cast<const PictureThumb*>(control);
}

JsonValue KeysDown() {
  JsonValue keys = JsonValue::Array();
  for (int code = 0; code < 256; ++code) {
    if (InputState.Keys[code] != 0) keys.Push(JsonValue::Integer(code));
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

JsonValue ViewerState(uint64_t frames, bool running) {
  JsonValue state = JsonValue::Object();
  state.Add("frame", JsonValue::Integer(static_cast<int64_t>(frames)));
  state.Add("time", JsonValue::Integer(InputState.FrameTime));
  state.Add("screen", JsonValue::Integer(ScreenId));
  state.Add("screen_name",
            IsScreen(ScreenId) ? JsonValue::String(ScreenNames[ScreenId]) : JsonValue::Null());
  state.Add("cursor", Pair(InputState.CursorX, InputState.CursorY));
  JsonValue buttons = JsonValue::Array();
  for (uint8_t button : InputState.MouseState.Buttons) buttons.Push(JsonValue::Integer(button));
  state.Add("buttons", buttons);
  state.Add("last_action", JsonValue::Integer(InputState.LastActionTime));

  // The module and its position: the order in the low half, the row in the high half.
  uint32_t position = Playlist[CurrentModule].GetPosition();
  state.Add("module", JsonValue::Integer(CurrentModule));
  state.Add("order", JsonValue::Integer(position & 0xFFFF));
  state.Add("row", JsonValue::Integer(position >> 16));
  const Control* player = MusicPage.FindControl(PlayerId);
  bool paused = player != nullptr && player->kind == ControlKind::PlayerControl &&
                static_cast<const PlayerControl*>(player)->IsPaused();
  state.Add("paused", JsonValue::Bool(paused));

  state.Add("gallery_row", JsonValue::Integer(GalleryTopRow));
  const PictureThumb* thumb = OpenThumb();
  state.Add("picture",
            thumb != nullptr ? JsonValue::Integer(OpenThumbId - FirstThumbId) : JsonValue::Null());
  state.Add("zoom", JsonValue::Float(PictureZoom));
  state.Add("offset", thumb != nullptr ? Pair(thumb->offsetX, thumb->offsetY) : JsonValue::Null());

  state.Add("scroll", TextScroll(false));
  state.Add("scroll_bottom", TextScroll(true));
  const Page* page = PageOf(ScreenId);
  state.Add("lit", LitButtons(page));
  state.Add("arrow", LitArrow(page));
  state.Add("comment", ShownComment());
  state.Add("keys", KeysDown());
  state.Add("quit_return", JsonValue::Integer(QuitReturnScreen));
  state.Add("running", JsonValue::Bool(running));
  return state;
}
