// The music screen: the seven modules of the playlist, one per line, the playing one marked
// with ">" and its position; a player panel with rewind, pause or play, and forward; a click
// on a line plays that module from its start. The music plays on every screen; this one only
// shows and steers it.
#include <cstdio>
#include <cstring>

#include "audio/playlist.h"
#include "gfx/font.h"
#include "screens/screen_parts.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "state/progress.h"
#include "ui/image_button.h"
#include "ui/player_control.h"
#include "ui/scroll_bar.h"
#include "ui/text_view.h"

Texture MusicBackground;

namespace {

constexpr int32_t MusicCommentId = 8;
constexpr int32_t PlayerId = 10;
// Playlist entry k has its line in text view FirstLineId + k, shown with the number k + 1.
constexpr int32_t FirstLineId = 11;
constexpr int32_t LastLineId = FirstLineId + PlaylistLength - 1;

// Marks the line of the playing entry; the other lines start with the font's glyph 1.
constexpr char PlayingMark = '>';
constexpr char OtherMark = 1;
// Room a line keeps, besides the name, for its mark, number, dot and position.
constexpr int64_t LineFrame = 10;
constexpr int64_t MostSpaces = 99;

PlayerControl* FindPlayer() {
  return FindAs<PlayerControl>(MusicPage, PlayerId, ControlKind::PlayerControl);
}

// --- Playback -------------------------------------------------------------------------------

// Rewinds the current module and plays the entry given instead, leaving pause behind.
void SwitchModule(int32_t entry, PlayerControl& player) {
  Playlist[CurrentModule].Stop();
  Playlist[CurrentModule].SetPosition(0);
  CurrentModule = entry;
  if (player.IsPaused()) player.SetPaused(false);
  Playlist[CurrentModule].Play();
}

void PlayerClick(PlayerControl& player) {
  switch (player.ButtonAt(InputState.CursorX, InputState.CursorY)) {
    case PlayerForward:  // the playlist wraps round in both directions
      SwitchModule(CurrentModule >= PlaylistLength - 1 ? 0 : CurrentModule + 1, player);
      break;
    case PlayerRewind:
      SwitchModule(CurrentModule == 0 ? PlaylistLength - 1 : CurrentModule - 1, player);
      break;
    case PlayerPause:  // the module keeps its position for play
      Playlist[CurrentModule].Stop();
      player.SetPaused(true);
      break;
    case PlayerPlay:
      Playlist[CurrentModule].Play();
      player.SetPaused(false);
      break;
    default:
      break;
  }
}

// A click on a line plays its module from the start, even the one that plays.
void LineClick(int32_t id) {
  ModuleSlot& current = Playlist[CurrentModule];
  current.Stop();
  current.SetPosition(0);
  CurrentModule = id - FirstLineId;
  Playlist[CurrentModule].Play();
  PlayerControl* player = FindPlayer();
  if (player != nullptr && player->IsPaused()) player->SetPaused(false);
}

// --- The lines ------------------------------------------------------------------------------

// Characters per line: the width of the first line's view over the font's pen advance.
uint32_t CharactersPerLine() {
  Control* first = MusicPage.FindControl(FirstLineId);
  return first == nullptr ? 0 : TextColumns(TextFont, first->width);
}

// Every frame: the text views keep an unchanged text as it is, so only the playing line (as
// its position moves) and lines whose entry became or stopped being current wrap again.
void WriteLines() {
  uint32_t cpl = CharactersPerLine();
  for (int32_t entry = 0; entry < PlaylistLength; ++entry) {
    auto* view = FindAs<TextView>(MusicPage, FirstLineId + entry, ControlKind::TextView);
    if (view == nullptr) continue;
    ModuleSlot& slot = Playlist[entry];
    bool playing = entry == CurrentModule;
    char line[PlaylistLineSize];
    FormatPlaylistLine(line, entry + 1, slot.ModuleName(), playing,
                       playing ? slot.GetPosition() : 0, cpl);
    view->SetText(line);
  }
}

// --- The frame ------------------------------------------------------------------------------

void Click(int32_t id) {
  if (NavigationClick(MusicPage, ScreenId::Music, id)) return;
  if (id == PlayerId) {
    if (PlayerControl* player = FindPlayer()) PlayerClick(*player);
  } else if (id >= FirstLineId && id <= LastLineId) {
    LineClick(id);
  }
}

// The cursor rests on nothing: the bar goes dark, no button is lit, no comment shows.
void RestOnNothing(CommentView* comment) {
  ScrollBar* bar = FindScrollBar(MusicPage);
  if (bar != nullptr && bar->GetState() != ScrollNoArrow) bar->SetState(ScrollNoArrow);
  PlayerControl* player = FindPlayer();
  if (player != nullptr && player->GetHover() != PlayerNoButton) player->SetHover(PlayerNoButton);
  ShowComment(comment, nullptr);
}

void Hover(int32_t id, CommentView* comment) {
  Control* control = MusicPage.FindControl(id);
  if (control == nullptr) return;
  switch (control->kind) {
    case ControlKind::ImageButton:
      static_cast<ImageButton*>(control)->Highlight();
      ShowComment(comment, InterfaceComment(id));
      break;
    case ControlKind::TextView:
      if (id >= FirstLineId && id <= LastLineId) {
        ShowComment(comment, &ModuleComments[id - FirstLineId]);
      }
      break;
    case ControlKind::ScrollBar:
      // Nothing scrolls here: the arrows only light, and each lighting stamps the time.
      RestOnScrollBar(*static_cast<ScrollBar*>(control), comment, 200);
      break;
    case ControlKind::PlayerControl: {
      auto* player = static_cast<PlayerControl*>(control);
      player->SetHover(player->ButtonAt(InputState.CursorX, InputState.CursorY));
      break;
    }
    default:  // the comment area
      ShowComment(comment, nullptr);
      break;
  }
}

}  // namespace

void FormatPlaylistLine(char* line, int32_t number, const char* name, bool playing,
                        uint32_t position, uint32_t cpl) {
  if (name == nullptr) name = "";
  // A line longer than its 99 characters is cut there; snprintf never writes past the
  // buffer, and a line it cannot format at all stays empty.
  int written;
  if (!playing) {
    written = std::snprintf(line, PlaylistLineSize, "%c%d.%s", OtherMark, number, name);
    if (written < 0) line[0] = '\0';
    return;
  }
  // The spaces right-align the position near the end of the line.
  int64_t count = int64_t{cpl} - static_cast<int64_t>(std::strlen(name)) - LineFrame;
  if (count < 0) count = 0;
  if (count > MostSpaces) count = MostSpaces;
  char spaces[MostSpaces + 1];
  std::memset(spaces, ' ', static_cast<size_t>(count));
  spaces[count] = '\0';
  written = std::snprintf(line, PlaylistLineSize, "%c%d.%s%s%X:%X", PlayingMark, number, name,
                          spaces, position & 0xFFFFu, position >> 16);
  if (written < 0) line[0] = '\0';
}

void BuildMusicPage() {
  LoadTexture(MusicBackground, "music.tga", 255, 0, 0, 0, 0);
  MusicPage.background = &MusicBackground;
  AddNavigationButtons(MusicPage, [] { ShowProgress(0.9f); });
  AddScrollBar(MusicPage);
  ShowProgress(0.94f);
  PlaceControl(MusicPage, new PlayerControl(), PlayerId, layout::Player);
  for (int32_t k = 0; k < PlaylistLength; ++k) {
    ScreenRect line = layout::FirstPlaylistLine;
    line.y -= layout::PlaylistLineStep * k;
    PlaceControl(MusicPage, new TextView(""), FirstLineId + k, line);
  }
  ShowProgress(0.98f);
  AddCommentArea(MusicPage, MusicCommentId);
}

void MusicFrame() {
  WriteLines();
  MusicPage.DrawPage();
  CommentView* comment = FindComment(MusicPage, MusicCommentId);
  int32_t id = MusicPage.ControlAt(InputState.CursorX, InputState.CursorY);

  if (LeftClickAccepted()) {
    Click(id);
  } else if (id == -1) {
    RestOnNothing(comment);
  } else {
    Hover(id, comment);
  }
  MusicPage.ClearHighlights(id);
  LeaveOnEscape();
}
