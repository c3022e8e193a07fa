// The music screen: the playlist lines (formatted, and as the frame writes them from real
// modules), the player panel's forward, rewind, pause and play, and a click on a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/playlist.h"
#include "gfx/font.h"
#include "platform/keymap.h"
#include "platform/sound.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/screens/screen_world.h"
#include "ui/comment_view.h"
#include "ui/player_control.h"
#include "ui/scroll_bar.h"
#include "ui/text_view.h"

namespace {

// The player panel at (180, 220): rewind, the middle button (pause or play), forward.
constexpr int32_t RewindX = 195, MiddleX = 240, ForwardX = 270, PlayerY = 230;

std::string Line(int32_t number, const char* name, bool playing, uint32_t position, uint32_t cpl) {
  char line[PlaylistLineSize];
  FormatPlaylistLine(line, number, name, playing, position, cpl);
  return line;
}

TEST(PlaylistLine, Formats) {
  const std::string name30(30, 'n');
  const std::string name35(35, 'n');
  const std::string name200(200, 'n');
  struct Case {
    const char* what;
    int32_t number;
    const char* name;
    bool playing;
    uint32_t position;
    uint32_t cpl;
    std::string line;
  } cases[] = {
      {"the playing entry, right-aligned", 2, "abc", true, 0x003F001A, 40,
       ">2.abc" + std::string(27, ' ') + "1A:3F"},
      {"hexadecimal without leading zeros", 1, "abc", true, 0x00050000, 40,
       ">1.abc" + std::string(27, ' ') + "0:5"},
      {"a name of cpl - 10 gets no spaces", 3, name30.c_str(), true, 0x00020001, 40,
       ">3." + name30 + "1:2"},
      {"a longer name neither", 3, name35.c_str(), true, 0, 40, ">3." + name35 + "0:0"},
      {"another entry", 4, "xyz", false, 0x00050001, 40,
       "\x01"
       "4.xyz"},
      {"no name", 5, nullptr, false, 0, 40,
       "\x01"
       "5."},
      {"no name, playing", 5, nullptr, true, 0, 40, ">5." + std::string(30, ' ') + "0:0"},
      {"no columns", 1, "abc", true, 0x00010002, 0, ">1.abc2:1"},
      // Lines and runs of spaces are cut at 99 characters.
      {"a long name", 1, name200.c_str(), true, 0, 40, ">1." + name200.substr(0, 96)},
      {"a long name, not playing", 1, name200.c_str(), false, 0, 40,
       "\x01"
       "1." +
           name200.substr(0, 96)},
      {"many columns", 1, "a", true, 0x00030002, 500, ">1.a" + std::string(95, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(c.number, c.name, c.playing, c.position, c.cpl), c.line) << c.what;
  }
  EXPECT_EQ(Line(2, "abc", true, 0x003F001A, 40).size(), 38u);
}

class MusicTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (ModuleSlot& slot : Playlist) {
      slot.Stop();
      slot.SetPosition(0);
    }
    CurrentModule = 0;
    Playlist[0].Play();
    Player().SetPaused(false);
    ScreenId = ScreenId::Music;
  }
  PlayerControl& Player() { return *static_cast<PlayerControl*>(MusicPage.FindControl(10)); }
  const Texture* Comment() { return static_cast<CommentView*>(MusicPage.FindControl(8))->image; }
  std::string LineText(int32_t entry) {
    return static_cast<TextView*>(MusicPage.FindControl(11 + entry))->text.value_or("<none>");
  }
  // Plays a second of music: the modules that play move on, the others stay.
  void Listen() {
    std::vector<int16_t> mix(44100 * 2);
    SoundRender(mix.data(), 44100);
  }
};

TEST_F(MusicTest, TheFrameWritesEveryLineFromTheModules) {
  CurrentModule = 1;
  Playlist[1].SetPosition(3 | 5u << 16);
  ASSERT_EQ(Playlist[1].GetPosition(), 3 | 5u << 16);
  Frame();
  // 256-pixel font (16-pixel cells) with advance -8: 325 / 8 = 40 characters per line.
  ASSERT_EQ(TextFont.cellSize, 16u);
  EXPECT_EQ(LineText(1), ">2.abc" + std::string(27, ' ') + "3:5");
  for (int32_t entry : {0, 2, 3, 4, 5, 6}) {
    EXPECT_EQ(LineText(entry), "\x01" + std::to_string(entry + 1) + "." + ModuleTitles[entry]);
  }
}

TEST_F(MusicTest, ForwardAndRewindWrapRoundRewindTheOldModuleAndResume) {
  struct Case {
    int32_t from;
    int32_t x;
    bool paused;
    int32_t to;
  } cases[] = {
      {0, ForwardX, false, 1}, {6, ForwardX, false, 0}, {0, RewindX, false, 6},
      {3, RewindX, true, 2},   {5, ForwardX, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " at x " << c.x);
    Playlist[CurrentModule].Stop();
    CurrentModule = c.from;
    Playlist[c.from].SetPosition(2);
    if (!c.paused) Playlist[c.from].Play();
    Player().SetPaused(c.paused);
    Click(c.x, PlayerY, 1000);
    EXPECT_EQ(CurrentModule, c.to);
    EXPECT_FALSE(Player().IsPaused());
    EXPECT_EQ(Playlist[c.from].GetPosition(), 0u);
    // Only the new module plays on.
    uint32_t position = Playlist[c.to].GetPosition();
    Listen();
    EXPECT_NE(Playlist[c.to].GetPosition(), position);
    EXPECT_EQ(Playlist[c.from].GetPosition(), 0u);
  }
}

TEST_F(MusicTest, TheMiddleButtonPausesAndPlaysEachTimeTheGateOpens) {
  Listen();
  SetButton(0, true);
  Hover(MiddleX, PlayerY, 1000);
  EXPECT_TRUE(Player().IsPaused());
  uint32_t position = Playlist[0].GetPosition();
  Listen();
  EXPECT_EQ(Playlist[0].GetPosition(), position);

  // Held down, the button under the cursor is now play: the next open gate plays on from
  // where the music stopped.
  Frame(200);
  EXPECT_TRUE(Player().IsPaused());
  Frame(1);
  EXPECT_FALSE(Player().IsPaused());
  EXPECT_EQ(Playlist[0].GetPosition(), position);
  Listen();
  EXPECT_NE(Playlist[0].GetPosition(), position);
  Frame(201);
  EXPECT_TRUE(Player().IsPaused());
}

TEST_F(MusicTest, AClickOnALineRestartsItsModule) {
  Listen();
  ASSERT_NE(Playlist[0].GetPosition(), 0u);
  Click(200, 440, 1000);  // line 1, the module that plays
  EXPECT_EQ(CurrentModule, 0);
  EXPECT_EQ(Playlist[0].GetPosition(), 0u);

  Listen();
  Player().SetPaused(true);
  Click(200, 372, 1000);  // line 5
  EXPECT_EQ(CurrentModule, 4);
  EXPECT_EQ(Playlist[0].GetPosition(), 0u);
  EXPECT_FALSE(Player().IsPaused());
  Listen();
  EXPECT_NE(Playlist[4].GetPosition(), 0u);
}

TEST_F(MusicTest, CommentsAndLightsFollowTheCursor) {
  ScrollBar& bar = *static_cast<ScrollBar*>(MusicPage.FindControl(9));
  Hover(200, 406);  // line 3
  EXPECT_EQ(Comment(), &ModuleComments[2]);
  Hover(ForwardX, PlayerY);  // the panel lights the button and keeps the comment
  EXPECT_EQ(Player().GetHover(), PlayerForward);
  EXPECT_EQ(Comment(), &ModuleComments[2]);
  Hover(200, 150);  // the comment area empties itself
  EXPECT_EQ(Comment(), nullptr);
  Hover(600, 327);  // back
  EXPECT_EQ(Comment(), &InterfaceComments[6]);

  // An arrow lights at the 200 ms gate and stamps; nothing scrolls.
  Click(100, 100, 1000);
  Hover(510, 390, 200);
  EXPECT_EQ(Comment(), &InterfaceComments[7]);
  EXPECT_EQ(bar.GetState(), ScrollNoArrow);
  Frame(1);
  EXPECT_EQ(bar.GetState(), ScrollDownArrow);
  EXPECT_EQ(InputState.LastActionTime, Now());

  Hover(100, 100);
  EXPECT_EQ(bar.GetState(), ScrollNoArrow);
  EXPECT_EQ(Player().GetHover(), PlayerNoButton);
  EXPECT_EQ(Comment(), nullptr);
}

TEST_F(MusicTest, NavigationAndEscape) {
  Click(600, 265, 1000);  // help
  EXPECT_EQ(ScreenId, ScreenId::Help);
  EXPECT_EQ(QuitBackdrop, &MusicPage);
  EXPECT_EQ(QuitReturnScreen, ScreenId::Music);

  ScreenId = ScreenId::Music;
  Click(100, 100, 1000);
  PressKey(VkEscape);
  Frame(1);
  EXPECT_EQ(ScreenId, ScreenId::MainMenu);
  EXPECT_EQ(InputState.LastActionTime, Now());
}

}  // namespace
