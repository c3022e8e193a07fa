// The controls load their images by name from the archives in the working directory: real
// archives made by the project's writer, holding TGA images, each of a size of its own so
// that a size tells which entry of which archive a texture came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "tests/support/archive_maker.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"
#include "tests/ui/ui_draw.h"
#include "ui/image_button.h"
#include "ui/picture_thumb.h"
#include "ui/player_control.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_image.h"

namespace {
// An image of width x height: opaque grey, with its left half black.
Bytes HalfBlack(uint16_t width, uint16_t height) {
  Bytes rgba;
  for (uint32_t row = 0; row < height; ++row) {
    for (uint32_t col = 0; col < width; ++col) {
      const uint8_t value = col < width / 2u ? 0 : 160;
      rgba.insert(rgba.end(), {value, value, value, 255});
    }
  }
  return TgaFromRgba(width, height, rgba);
}

// Runs each test in a fresh directory holding the two archives that the viewer reads.
struct ControlLoading : testing::Test {
  std::filesystem::path saved = std::filesystem::current_path();
  void SetUp() override {
    REQUIRE_GL();
    const std::string dir =
        MakeTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::current_path(dir);
    SelectArchive(0);
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    SelectArchive(0);
  }
  // Entries of the given widths, all 8 rows high.
  static void Make(const char* archive,
                   const std::vector<std::pair<std::string, uint16_t>>& images) {
    std::vector<ArchiveEntry> entries;
    for (const auto& [name, width] : images) entries.push_back({name, HalfBlack(width, 8)});
    ASSERT_TRUE(CreateArchive(archive, entries));
  }
};
}  // namespace

TEST_F(ControlLoading, ScrollBarAndPlayerLoadEachImageIntoItsField) {
  Make(InterfaceArchiveName, {{"scroll_up_on.tga", 11},
                              {"scroll_up_off.tga", 12},
                              {"scroll_mid.tga", 13},
                              {"scroll_dn_on.tga", 14},
                              {"scroll_dn_off.tga", 15},
                              {"ff_n.tga", 21},
                              {"pause_n.tga", 22},
                              {"rw_n.tga", 23},
                              {"play_n.tga", 24},
                              {"mus_border.tga", 25},
                              {"ff_h.tga", 26},
                              {"pause_h.tga", 27},
                              {"rw_h.tga", 28},
                              {"play_h.tga", 29}});
  ScrollBar bar;
  EXPECT_EQ(bar.upLit.width, 11u);
  EXPECT_EQ(bar.upUnlit.width, 12u);
  EXPECT_EQ(bar.middle.width, 13u);
  EXPECT_EQ(bar.downLit.width, 14u);
  EXPECT_EQ(bar.downUnlit.width, 15u);
  PlayerControl panel;
  const Texture* fields[] = {&panel.forwardNormal, &panel.pauseNormal, &panel.rewindNormal,
                             &panel.playNormal,    &panel.frameImage,  &panel.forwardHot,
                             &panel.pauseHot,      &panel.rewindHot,   &panel.playHot};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(fields[i]->width, 21 + i) << i;
}

// The thumbnail comes from the interface archive and the full picture from the pack archive,
// which both hold entries of both names; the interface archive is selected afterwards, and
// the control takes the thumbnail's size.
TEST_F(ControlLoading, PictureThumbTakesEachImageFromItsArchive) {
  Make(InterfaceArchiveName, {{"tn_a.tga", 60}, {"a.tga", 10}});
  std::vector<ArchiveEntry> pack = {{"tn_a.tga", HalfBlack(20, 8)}, {"a.tga", HalfBlack(641, 481)}};
  ASSERT_TRUE(CreateArchive(PackArchiveName, pack));
  SelectArchive(1);
  PictureThumb thumb("tn_a.tga", "a.tga");
  EXPECT_STREQ(CurrentArchive, InterfaceArchiveName);
  EXPECT_EQ(thumb.thumbnail.width, 60u);
  EXPECT_EQ(thumb.width, 60u);
  EXPECT_EQ(thumb.height, 8u);
  EXPECT_EQ(thumb.picture.width, 641u);
  EXPECT_EQ(thumb.picture.height, 481u);
  EXPECT_EQ(thumb.offsetX, -320);
  EXPECT_EQ(thumb.offsetY, -240);
}

// Button images key out black and take the button's alpha elsewhere; the thumbnail and the
// picture key out nothing.
TEST_F(ControlLoading, ButtonsKeyOutBlackAndThumbnailsDoNot) {
  Make(InterfaceArchiveName, {{"q_h.tga", 40}, {"q_n.tga", 40}, {"tn.tga", 40}, {"txt.tga", 40}});
  ImageButton button("q_h.tga", "q_n.tga", 190);
  PictureThumb thumb("tn.tga", "missing.tga");
  ScrollImage text("txt.tga");
  struct Case {
    const Texture* texture;
    uint8_t blackAlpha, greyAlpha;
  } cases[] = {{&button.highlightImage, 0, 190},
               {&button.normalImage, 0, 190},
               {&thumb.thumbnail, 255, 255},
               {text.image.get(), 0, 255}};
  for (const Case& c : cases) {
    uint8_t* pixels = ReadBackTexture(*c.texture);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[3], c.blackAlpha);          // column 0
    EXPECT_EQ(pixels[39 * 4 + 3], c.greyAlpha);  // column 39
    std::free(pixels);
  }

  // Drawn, the black half leaves the screen as it was and the grey half blends at 190/255.
  button.x = 100;
  button.y = 100;
  ClearScreen();
  button.Draw(1.0f);
  EXPECT_EQ(ScreenColour(105, 104), ClearColour);
  const Rgba blended = ScreenColour(135, 104);
  for (int c = 0; c < 3; ++c) {
    const int expected = (160 * 190 + ClearColour[c] * 65) / 255;
    EXPECT_NEAR(blended[c], expected, 2) << c;
  }
}
