// The demo pack as the viewer meets it: both archives list every entry the screens load,
// test and extract cleanly (also with unar), and every image decodes through the viewer's
// reader and TGA decoder with the sizes, colour keys and highlights the screens rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "contract/manifest.h"
#include "gfx/tga.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;

namespace {

// Every interface image the screens, controls and start-up load by name (the manifest's
// tables come on top).
const char* const InterfaceImages[] = {
    "loading.tga",       "font.tga",         "cursor.tga",        "shadow.tga",
    "main.tga",          "about.tga",        "info.tga",          "help.tga",
    "music.tga",         "pictures.tga",     "quit.tga",          "about_h.tga",
    "about_n.tga",       "pic_h.tga",        "pic_n.tga",         "mus_h.tga",
    "mus_n.tga",         "info_h.tga",       "info_n.tga",        "help_h.tga",
    "help_n.tga",        "exit_h.tga",       "exit_n.tga",        "back_h.tga",
    "back_n.tga",        "yes_h.tga",        "yes_n.tga",         "no_h.tga",
    "no_n.tga",          "scroll_up_on.tga", "scroll_up_off.tga", "scroll_dn_on.tga",
    "scroll_dn_off.tga", "scroll_mid.tga",   "ff_n.tga",          "ff_h.tga",
    "rw_n.tga",          "rw_h.tga",         "play_n.tga",        "play_h.tga",
    "pause_n.tga",       "pause_h.tga",      "mus_border.tga",    "txtinfo.tga",
    "txtabout.tga",      "txthelp.tga",
};

struct Image {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows in file order: row 0 is the bottom row
  bool ok = false;

  const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(y * width + x) * 4]; }
  bool Visible(uint32_t x, uint32_t y) const { return At(x, y)[3] != 0; }
};

class PackTest : public ::testing::Test {
 protected:
  // CTest makes the pack once for all these tests (the pack_generate fixture); run on their
  // own, they make it themselves.
  static void SetUpTestSuite() {
    dir_ = new std::string(ZYT_TEST_PACK_DIR);
    status_ = 0;
    if (fs::exists(*dir_ + "/out/varoroz1.rar") && fs::exists(*dir_ + "/out/iface.dat")) return;
    status_ = MakePack(*dir_ + "/source", *dir_ + "/out", *dir_ + "/staging");
  }
  static void TearDownTestSuite() { delete dir_; }

  void SetUp() override { ASSERT_EQ(status_, 0) << "the generator failed"; }

  static std::string Out(const std::string& name) { return *dir_ + "/out/" + name; }
  static std::string Staging(const std::string& relative) { return *dir_ + "/staging/" + relative; }

  // The entry names `zyt list` prints, and whether the archive is solid.
  static std::vector<std::string> List(const std::string& archive, bool* solid) {
    std::string text;
    EXPECT_EQ(RunCommand(ToolPath() + " list '" + archive + "'", &text), 0);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> names;
    std::getline(lines, line);
    *solid = line.find("(solid)") != std::string::npos;
    std::getline(lines, line);  // column titles
    while (std::getline(lines, line)) {
      // unpacked, packed, method, version, CRC and flags come first; the name is the rest.
      std::istringstream fields(line);
      std::string skip;
      for (int i = 0; i < 6; ++i) fields >> skip;
      std::string name;
      std::getline(fields, name);
      names.push_back(name.substr(name.find_first_not_of(' ')));
    }
    return names;
  }

  // Decodes an entry as the viewer does: from the archive CurrentArchive names, in the
  // working directory, with the given alpha and black key.
  static Image Decode(int archive, const std::string& name, bool key, uint8_t alpha = 255) {
    std::string previous = fs::current_path().string();
    fs::current_path(*dir_ + "/out");
    SelectArchive(archive);
    Image image;
    TgaResult decoded =
        DecodeTga(CurrentArchive, name.c_str(), PixelRule{.alpha = alpha, .colourKey = key});
    SelectArchive(0);
    fs::current_path(previous);
    if (!decoded.Ok()) return image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba.assign(decoded.pixels,
                      decoded.pixels + static_cast<size_t>(image.width) * image.height * 4);
    std::free(decoded.pixels);
    image.ok = true;
    return image;
  }

  // The demo pack made as the pack target makes it: the generator writes the source folder,
  // `zyt pack` packs it (and leaves its entries as files in staging).
  static int MakePack(const std::string& source, const std::string& out, const std::string& staging,
                      const std::string& options = "") {
    int status = RunCommand(std::string(ZYT_GENERATOR_PATH) + " '" + source + "' 2>&1");
    if (status != 0) return status;
    return RunCommand(ToolPath() + " pack '" + source + "' -o '" + out + "' --staging '" + staging +
                      "' " + options + " 2>&1");
  }

  static std::string* dir_;
  static int status_;
};

std::string* PackTest::dir_ = nullptr;
int PackTest::status_ = -1;

TEST_F(PackTest, ArchivesHoldEveryEntryTheViewerLoads) {
  bool solid = true;
  std::vector<std::string> iface = List(Out("iface.dat"), &solid);
  EXPECT_FALSE(solid) << "iface.dat is read entry by entry: not solid";
  std::set<std::string> have(iface.begin(), iface.end());
  EXPECT_EQ(have.size(), iface.size()) << "a name appears twice in iface.dat";
  std::vector<std::string> want(std::begin(InterfaceImages), std::end(InterfaceImages));
  for (const char* name : InterfaceCommentNames) want.push_back(name);
  for (int i = 0; i < PictureCount; ++i) want.push_back(PictureCommentNames[i]);
  for (int i = 0; i < PictureCount; ++i) want.push_back(ThumbnailNames[i]);
  for (int i = 0; i < ModuleCount; ++i) want.push_back(ModuleCommentNames[i]);
  for (const std::string& name : want) EXPECT_TRUE(have.count(name)) << name;
  EXPECT_EQ(iface.size(), want.size());

  std::vector<std::string> pack = List(Out("varoroz1.rar"), &solid);
  EXPECT_TRUE(solid) << "varoroz1.rar is solid";
  std::vector<std::string> packWant(ModulePaths, ModulePaths + ModuleCount);
  packWant.insert(packWant.end(), PictureNames, PictureNames + PictureCount);
  std::sort(pack.begin(), pack.end());
  std::sort(packWant.begin(), packWant.end());
  EXPECT_EQ(pack, packWant);
}

TEST_F(PackTest, BothArchivesTestClean) {
  EXPECT_EQ(RunCommand(ToolPath() + " test '" + Out("iface.dat") + "' >/dev/null"), 0);
  EXPECT_EQ(RunCommand(ToolPath() + " test '" + Out("varoroz1.rar") + "' >/dev/null"), 0);
}

TEST_F(PackTest, UnarExtractsTheGeneratorsFiles) {
  if (!HaveProgram("unar")) GTEST_SKIP() << "unar is not installed";
  for (auto [archive, folder] : {std::pair{"iface.dat", "iface"}, {"varoroz1.rar", "pack"}}) {
    std::string into = *dir_ + "/unar-" + folder;
    fs::remove_all(into);
    ASSERT_EQ(RunCommand("unar -q -D -o '" + into + "' '" + Out(archive) + "'"), 0) << archive;
    size_t count = 0;
    for (const auto& file : fs::recursive_directory_iterator(Staging(folder))) {
      if (!file.is_regular_file()) continue;
      std::string relative = fs::relative(file.path(), Staging(folder)).string();
      EXPECT_EQ(ReadFileBytes(into + "/" + relative), ReadFileBytes(file.path().string()))
          << archive << ": " << relative;
      ++count;
    }
    EXPECT_GT(count, 20u);
  }
}

TEST_F(PackTest, EveryImageDecodesAtTheSizeItsPlaceNeeds) {
  // Sizes the layout fixes: the controls' rectangles and the places images are drawn.
  const std::map<std::string, std::pair<uint32_t, uint32_t>> sizes = {
      {"loading.tga", {800, 600}}, {"font.tga", {256, 256}},  {"about_h.tga", {205, 20}},
      {"pic_n.tga", {205, 20}},    {"mus_h.tga", {205, 20}},  {"info_n.tga", {110, 25}},
      {"help_h.tga", {110, 25}},   {"exit_n.tga", {110, 25}}, {"back_h.tga", {110, 25}},
      {"yes_n.tga", {110, 23}},    {"no_h.tga", {110, 23}},   {"mus_border.tga", {115, 26}},
      {"rw_n.tga", {25, 16}},      {"ff_h.tga", {25, 16}},    {"play_n.tga", {19, 16}},
      {"pause_h.tga", {12, 16}},
  };
  bool solid;
  for (const std::string& name : List(Out("iface.dat"), &solid)) {
    Image image = Decode(0, name, false);
    ASSERT_TRUE(image.ok) << name;
    auto it = sizes.find(name);
    if (it != sizes.end()) {
      EXPECT_EQ(image.width, it->second.first) << name;
      EXPECT_EQ(image.height, it->second.second) << name;
    }
    if (name.rfind("tn_", 0) == 0) {  // three columns and rows fit the gallery's grid
      EXPECT_EQ(image.width, 100u) << name;
      EXPECT_EQ(image.height, 75u) << name;
    }
    if (name.rfind("cmnt", 0) == 0) {
      EXPECT_LE(image.width, 300u) << name;
      EXPECT_LE(image.height, 70u) << name;
    }
    if (name.rfind("txt", 0) == 0) {
      EXPECT_EQ(image.width, 327u) << name;
      EXPECT_GT(image.height, 2 * 255u) << name << " should scroll well past one window";
    }
    if (name == "main.tga" || name == "about.tga" || name == "info.tga" || name == "help.tga" ||
        name == "music.tga" || name == "pictures.tga" || name == "quit.tga") {
      EXPECT_LE(image.width, 800u) << name;
      EXPECT_LE(image.height, 600u) << name;
    }
  }
  // The scroll bar stacks its pieces over 70 rows, one pixel above its bottom edge.
  uint32_t bar = Decode(0, "scroll_dn_off.tga", true).height +
                 Decode(0, "scroll_mid.tga", true).height +
                 Decode(0, "scroll_up_off.tga", true).height - 1;
  EXPECT_EQ(bar, 69u);
  for (const char* name : {"scroll_up_on.tga", "scroll_dn_on.tga", "scroll_mid.tga"}) {
    EXPECT_EQ(Decode(0, name, true).width, 20u) << name;
  }
}

// Pictures are decoded from the packed files: in the solid archive each extraction decodes
// every entry before it, so the archive path is taken once, for the last picture, which runs
// the whole solid stream. The pack stores every picture as a 24-bit TGA, run-length encoded
// where that is smaller.
TEST_F(PackTest, PicturesAre24BitInTheSmallerFormAndOfVariedSizes) {
  std::set<std::pair<int, int>> formats;  // (image type, depth)
  int large = 0, small = 0;
  for (int i = 0; i < PictureCount; ++i) {
    std::string name = PictureNames[i];
    std::vector<uint8_t> file = ReadFileBytes(Staging("pack/" + name.replace(8, 1, "/")));
    ASSERT_GE(file.size(), 18u) << PictureNames[i];
    formats.insert({file[2], file[16]});
    // Run-length encoded only where that is smaller than the uncompressed form.
    uint32_t width = file[12] | file[13] << 8, height = file[14] | file[15] << 8;
    EXPECT_LE(file.size(), 18u + size_t{width} * height * 3) << PictureNames[i];
    Image image;
    TgaResult decoded = DecodeTgaBlock(file.data(), file.size(), PixelRule{});
    ASSERT_TRUE(decoded.Ok()) << PictureNames[i];
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba.assign(decoded.pixels,
                      decoded.pixels + static_cast<size_t>(image.width) * image.height * 4);
    std::free(decoded.pixels);
    if (image.width > 800 && image.height > 600) ++large;
    if (image.width < 800 && image.height < 600) ++small;
    // Pictures are drawn without a key and must be opaque everywhere.
    bool opaque = true;
    for (size_t p = 3; p < image.rgba.size(); p += 4) opaque = opaque && image.rgba[p] == 255;
    EXPECT_TRUE(opaque) << PictureNames[i];
    if (i == PictureCount - 1) {
      Image fromArchive = Decode(1, PictureNames[i], false);
      EXPECT_TRUE(fromArchive.rgba == image.rgba) << "the last picture, through the archive";
    }
  }
  for (const auto& [type, depth] : formats) {
    EXPECT_EQ(depth, 24);
    EXPECT_TRUE(type == 2 || type == 10) << type;
  }
  EXPECT_GE(large, 3) << "several pictures larger than the screen, so panning matters";
  EXPECT_GE(small, 2);
}

TEST_F(PackTest, ImageMagickReadsTheFilesAsTheViewerDoes) {
  if (!HaveProgram("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // One of each stored form: raw and run-length, 24 and 32 bits.
  for (const char* name :
       {"main.tga", "font.tga", "exit_n.tga", "mus_border.tga", "quit.tga", "cursor.tga"}) {
    Image image = Decode(0, name, false);
    ASSERT_TRUE(image.ok) << name;
    std::string rgba;
    // ImageMagick keeps the stored row order unless asked to orient, like the decoder.
    ASSERT_EQ(RunCommand("convert '" + Staging(std::string("iface/") + name) + "' rgba:-", &rgba),
              0);
    ASSERT_EQ(rgba.size(), image.rgba.size()) << name;
    size_t differ = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      bool clear = image.rgba[i + 3] == 0 && static_cast<uint8_t>(rgba[i + 3]) == 0;
      if (!clear && !std::equal(rgba.begin() + i, rgba.begin() + i + 4, image.rgba.begin() + i,
                                [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
        ++differ;
      }
    }
    EXPECT_EQ(differ, 0u) << name;
  }
}

// Every TGA file the pack holds stores its rows bottom first, and its descriptor says so: the
// origin bits clear (bottom left), the alpha bits 8 for 32-bit pixels and 0 for 24-bit ones;
// ImageMagick reads the same orientation from it.
TEST_F(PackTest, EveryTgaFilesOriginBitsMatchItsRowOrder) {
  size_t checked = 0;
  for (const auto& file : fs::recursive_directory_iterator(Staging(""))) {
    if (file.path().extension() != ".tga") continue;
    SCOPED_TRACE(file.path().string());
    std::vector<unsigned char> bytes = ReadFileBytes(file.path().string());
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[17] & 0x30, 0) << "origin bits: bottom left";
    EXPECT_EQ(bytes[17] & 0x0F, bytes[16] == 32 ? 8 : 0) << "alpha bits";
    ++checked;
  }
  EXPECT_GT(checked, 100u);
  if (!HaveProgram("identify")) GTEST_SKIP() << "ImageMagick is not installed";
  for (const char* name : {"iface/quit.tga", "iface/cursor.tga", "iface/main.tga"}) {
    std::string orientation;
    ASSERT_EQ(RunCommand("identify -format '%[orientation]' '" + Staging(name) + "'", &orientation),
              0);
    EXPECT_EQ(orientation, "BottomLeft") << name;
  }
}

TEST_F(PackTest, FontIsASquareGridOfGlyphsInTheLeftHalfOfEachCell) {
  Image font = Decode(0, "font.tga", true);
  ASSERT_TRUE(font.ok);
  ASSERT_EQ(font.width, font.height);
  ASSERT_EQ(font.width / 16, 16u);
  // Pixels of the cell of byte c; the file's first row is the bottom of the picture, and the
  // grid counts rows from the top.
  auto cellPixels = [&](int c, bool rightHalf) {
    int count = 0;
    uint32_t x0 = (c % 16) * 16, top = (c / 16) * 16;
    for (uint32_t y = 0; y < 16; ++y) {
      for (uint32_t x = rightHalf ? 9 : 0; x < (rightHalf ? 16u : 9u); ++x) {
        count += font.Visible(x0 + x, 255 - (top + y));
      }
    }
    return count;
  };
  for (int c = 0x21; c < 0x7F; ++c) {
    EXPECT_GT(cellPixels(c, false), 0) << "glyph " << static_cast<char>(c);
    EXPECT_EQ(cellPixels(c, true), 0) << "glyph " << static_cast<char>(c) << " beyond 9 columns";
  }
  EXPECT_GT(cellPixels(1, false), 0) << "byte 1 marks the modules that do not play";
  EXPECT_GT(cellPixels('>', false), 8) << "'>' marks the one that plays";
  EXPECT_EQ(cellPixels(' ', false), 0);
  for (int c : {0, 2, 10, 31}) EXPECT_EQ(cellPixels(c, false), 0) << c;
}

TEST_F(PackTest, KeyedImagesAreClearAroundAndLitOnesDiffer) {
  // Buttons and keys: transparent corners, opaque middle; the lit image clearly differs.
  for (const char* stem : {"about", "pic", "mus", "info", "help", "exit", "back", "yes", "no", "ff",
                           "rw", "play", "pause", "scroll_up", "scroll_dn"}) {
    bool scroll = std::string(stem).rfind("scroll", 0) == 0;
    std::string lit = std::string(stem) + (scroll ? "_on.tga" : "_h.tga");
    std::string normal = std::string(stem) + (scroll ? "_off.tga" : "_n.tga");
    Image h = Decode(0, lit, true), n = Decode(0, normal, true);
    ASSERT_TRUE(h.ok && n.ok) << stem;
    ASSERT_EQ(h.width, n.width);
    ASSERT_EQ(h.height, n.height);
    for (const Image* image : {&h, &n}) {
      EXPECT_FALSE(image->Visible(0, 0)) << stem << ": a corner should be keyed out";
      EXPECT_FALSE(image->Visible(image->width - 1, image->height - 1)) << stem;
      EXPECT_TRUE(image->Visible(image->width / 2, image->height / 2)) << stem;
    }
    size_t differ = 0;
    for (size_t i = 0; i < h.rgba.size(); i += 4) {
      differ += !std::equal(h.rgba.begin() + i, h.rgba.begin() + i + 4, n.rgba.begin() + i);
    }
    EXPECT_GT(differ, h.rgba.size() / 4 / 4) << stem << ": lit and normal look alike";
  }
  // Comments, text pages and the player's panel: mostly transparent ground, some text.
  for (const char* name : {"cmntabout.tga", "cmntup.tga", "txthelp.tga", "mus_border.tga"}) {
    Image image = Decode(0, name, true);
    size_t visible = 0;
    for (size_t p = 3; p < image.rgba.size(); p += 4) visible += image.rgba[p] != 0;
    EXPECT_GT(visible, 100u) << name;
    if (std::string(name) != "mus_border.tga") {
      EXPECT_LT(visible, image.rgba.size() / 4 / 2) << name << ": its ground should be keyed out";
    }
  }
}

TEST_F(PackTest, UnkeyedImagesShowWhereTheyMust) {
  // Backgrounds, thumbnails and the loading screen are drawn without a key: fully opaque.
  for (const char* name : {"loading.tga", "main.tga", "music.tga", "shadow.tga"}) {
    Image image = Decode(0, name, false);
    bool opaque = true;
    for (size_t p = 3; p < image.rgba.size(); p += 4) opaque = opaque && image.rgba[p] == 255;
    EXPECT_TRUE(opaque) << name;
  }
  // The loading screen's progress channel (x 469 to 728, y 112 to 114) is dark, so the bar
  // shows on it.
  Image loading = Decode(0, "loading.tga", false);
  for (uint32_t x : {469u, 600u, 727u}) {
    const uint8_t* p = loading.At(x, 113);
    EXPECT_LT(p[0] + p[1] + p[2], 60) << x;
  }
  // The quit panel leaves its rounded corners out and is solid inside, so alpha 190 applies.
  Image quit = Decode(0, "quit.tga", false, 190);
  EXPECT_FALSE(quit.Visible(0, 0));
  EXPECT_EQ(quit.At(quit.width / 2, quit.height / 2)[3], 190);
  // The cursor's point is its top-left pixel; the rest of the image around the arrow is clear.
  Image cursor = Decode(0, "cursor.tga", false);
  EXPECT_TRUE(cursor.Visible(0, cursor.height - 1));
  EXPECT_FALSE(cursor.Visible(cursor.width - 1, 0));
}

// The whole way from the generator's sources to the archives is deterministic: a second run
// into other folders, on one thread where the first had two, gives the same source files and
// the same archives, byte for byte.
TEST_F(PackTest, TheSameSourcesGiveTheSameBytes) {
  std::string again = MakeTempDir("pack-again");
  ASSERT_EQ(MakePack(again + "/source", again + "/out", again + "/staging", "--threads 1"), 0);
  size_t count = 0;
  for (const auto& file : fs::recursive_directory_iterator(*dir_ + "/source")) {
    if (!file.is_regular_file()) continue;
    std::string relative = fs::relative(file.path(), *dir_ + "/source").string();
    EXPECT_TRUE(ReadFileBytes(file.path().string()) == ReadFileBytes(again + "/source/" + relative))
        << relative;
    ++count;
  }
  EXPECT_EQ(count, PictureCount + ModuleCount + 4u) << "pictures, modules, texts and pack.ini";
  for (const char* archive : {"iface.dat", "varoroz1.rar"}) {
    EXPECT_TRUE(ReadFileBytes(Out(archive)) == ReadFileBytes(again + "/out/" + archive)) << archive;
  }
}

}  // namespace
