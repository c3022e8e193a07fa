// `zyt pack` on a source folder made here, as a pack maker would make one: pictures of odd
// sizes in PNG and JPEG, modules from Debian's packages, UTF-8 texts with accents. The pack
// passes `zyt check`, unar extracts what the pack made, and the viewer starts on it showing
// each picture with the source's pixels. Every problem of a source folder is one line naming
// its file, status 1, and no archive.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/load_report.h"
#include "contract/manifest.h"
#include "contract/viewer_entries.h"
#include "gfx/texture.h"
#include "gfx/tga.h"
#include "platform/scripted_input.h"
#include "screens/screens.h"
#include "state/globals.h"
#include "state/input.h"
#include "tests/support/gl_context.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"
#include "ui/picture_thumb.h"

namespace fs = std::filesystem;

namespace {

// How a source picture is written: a PNG of the exact pixels, or through ImageMagick as an
// RGB JPEG, a CMYK JPEG (as print work saves them) or a PNG of 16-bit channels.
enum class Kind { Png, Jpeg, CmykJpeg, Png16 };

struct SourcePicture {
  std::string file;
  uint32_t width, height;
  Kind kind;
  bool jpeg = kind == Kind::Jpeg || kind == Kind::CmykJpeg;
};

// Sixteen pictures in the order their names sort: the odd sizes first.
const SourcePicture Pictures[] = {
    {"01 Élodie - Un Point.png", 1, 1, Kind::Png},
    {"02 Élodie - Tall Thin.png", 37, 1001, Kind::Png},
    {"03 Ørjan - Wide Strip.png", 2000, 300, Kind::Png},
    {"04 Photo - Harbour.jpg", 640, 480, Kind::Jpeg},
    {"05 Photo - Square.jpg", 300, 300, Kind::CmykJpeg},
    {"06 A - B.png", 64, 48, Kind::Png16},
    {"07 A - C.png", 65, 49, Kind::Png},
    {"08 A - D.png", 800, 600, Kind::Png},
    {"09 A - E.png", 801, 601, Kind::Png},
    {"10 A - F.png", 2, 3, Kind::Png},
    {"11 A - G.png", 100, 75, Kind::Png},
    {"12 A - H.png", 256, 10, Kind::Png},
    {"13 A - I.png", 10, 256, Kind::Png},
    {"14 A - J.png", 333, 222, Kind::Png},
    {"15 A - K.png", 128, 128, Kind::Png},
    {"16 A - L.png", 1024, 768, Kind::Png},
};

const char* const ModuleFiles[ModuleCount] = {
    "/usr/share/games/pingus/data/music/pingus-1.it",
    "/usr/share/games/tecnoballz/musics/tecno-winn.mod",
    "/usr/share/games/pingus/data/music/gd-giirm.s3m",
    "/usr/share/games/pingus/data/music/success_1.it",
    "/usr/share/games/tecnoballz/musics/over-theme.mod",
    "/usr/share/games/pingus/data/music/gd-cancn.it",
    "/usr/share/games/pingus/data/music/pingus-2.it",
};

// Smooth colours for the JPEGs (which are lossy), distinct ones for the PNGs.
Bytes PictureRgba(const SourcePicture& p) {
  if (!p.jpeg) return DistinctPixels(p.width, p.height);
  Bytes rgba;
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < p.width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 255 / p.width),
                               static_cast<uint8_t>(y * 255 / p.height), 128, 255});
    }
  }
  return rgba;
}

bool WritePng(const std::string& path, uint32_t width, uint32_t height, const Bytes& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// A PNG of 16-bit channels through ImageMagick: a smooth gradient, whose levels are mostly
// not whole 8-bit levels, so rounding and cutting them to 8 bits differ.
bool WritePng16(const std::string& path, uint32_t width, uint32_t height) {
  return RunCommand("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                    " gradient:'#102030-#f0e0d0' -depth 16 'PNG48:" + path + "'") == 0;
}

// JPEG through ImageMagick, from the raw pixels; in CMYK when cmyk.
bool WriteJpeg(const std::string& path, uint32_t width, uint32_t height, const Bytes& rgba,
               bool cmyk = false) {
  std::string raw = path + ".rgba";
  if (!WriteFileBytes(raw, rgba)) return false;
  bool ok = RunCommand("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                       " -depth 8 'rgba:" + raw + "'" + (cmyk ? " -colorspace CMYK" : "") +
                       " -quality 95 '" + path + "'") == 0;
  fs::remove(raw);
  return ok;
}

void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end())));
}

// The folder a pack maker would make.
std::string MakeSource(const std::string& tag) {
  std::string source = MakeTempDir(tag);
  fs::create_directories(source + "/pictures");
  fs::create_directories(source + "/music");
  for (const SourcePicture& p : Pictures) {
    std::string path = source + "/pictures/" + p.file;
    Bytes rgba = PictureRgba(p);
    bool written = p.kind == Kind::Png16 ? WritePng16(path, p.width, p.height)
                   : p.jpeg ? WriteJpeg(path, p.width, p.height, rgba, p.kind == Kind::CmykJpeg)
                            : WritePng(path, p.width, p.height, rgba);
    EXPECT_TRUE(written) << p.file;
  }
  for (int i = 0; i < ModuleCount; ++i) {
    fs::copy_file(ModuleFiles[i], source + "/music/" + std::to_string(i + 1) + " " +
                                      fs::path(ModuleFiles[i]).filename().string());
  }
  WriteText(source + "/pack.ini",
            "[pack]\ntitle = ÉTÉ À LA MER\nsubtitle = Sœur’s photos\n\n"
            "[pictures/04 Photo - Harbour.jpg]\ndescription = Le port à l’aube… très tôt.\n\n"
            "[music/1 pingus-1.it]\ncredit = The Pingus team\n");
  WriteText(source + "/info.txt",
            "# Été\n\nUne sélection de photos — prises à Noël, à Zürich et à São Paulo.\n"
            "\n@pictures\n");
  WriteText(source + "/about.txt", "# Über\n\n* Crédits :: «Équipe» façon maison.\n\n@credits\n");
  WriteText(source + "/help.txt", "# Aide\n\nClique sur une vignette.\n\n@thumbnails\n");
  return source;
}

bool HaveSources() {
  for (const char* module : ModuleFiles) {
    if (!fs::exists(module)) return false;
  }
  return HaveProgram("convert");
}

int Pack(const std::string& source, const std::string& out, std::string* said,
         const std::string& extra = "") {
  return RunCommand(ToolPath() + " pack '" + source + "' -o '" + out + "' " + extra + " 2>&1",
                    said);
}

// The decoder's rows run from the bottom; the source's from the top.
Bytes FlipRows(const Bytes& rgba, uint32_t width, uint32_t height) {
  Bytes flipped(rgba.size());
  size_t stride = size_t{width} * 4;
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(&flipped[row * stride], &rgba[(height - 1 - row) * stride], stride);
  }
  return flipped;
}

class OwnPackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveSources()) return;
    source_ = new std::string(MakeSource("own-source-" + std::to_string(getpid())));
    out_ = new std::string(MakeTempDir("own-out-" + std::to_string(getpid())) + "/pack");
    said_ = new std::string;
    status_ = Pack(*source_, *out_, said_, "--staging '" + *source_ + "/staging'");
  }
  static void TearDownTestSuite() {
    delete source_;
    delete out_;
    delete said_;
    source_ = out_ = said_ = nullptr;
  }
  void SetUp() override {
    if (source_ == nullptr) GTEST_SKIP() << "needs ImageMagick and the pingus and tecnoballz data";
    ASSERT_EQ(status_, 0) << *said_;
  }

  static std::string* source_;
  static std::string* out_;
  static std::string* said_;
  static int status_;
};

std::string* OwnPackTest::source_ = nullptr;
std::string* OwnPackTest::out_ = nullptr;
std::string* OwnPackTest::said_ = nullptr;
int OwnPackTest::status_ = -1;

TEST_F(OwnPackTest, PacksQuietlyAndPassesTheCheck) {
  EXPECT_EQ(*said_, "");
  std::string out;
  EXPECT_EQ(RunCommand(ToolPath() + " check '" + *out_ + "' 2>&1", &out), 0) << out;
}

TEST_F(OwnPackTest, UnarExtractsWhatThePackMade) {
  if (!HaveProgram("unar")) GTEST_SKIP() << "unar is not installed";
  for (auto [archive, folder] : {std::pair{"iface.dat", "iface"}, {"varoroz1.rar", "pack"}}) {
    std::string into = *source_ + "/unar-" + folder;
    fs::remove_all(into);
    ASSERT_EQ(RunCommand("unar -q -D -o '" + into + "' '" + *out_ + "/" + archive + "'"), 0);
    std::string staging = *source_ + "/staging/" + folder;
    size_t count = 0;
    for (const auto& file : fs::recursive_directory_iterator(staging)) {
      if (!file.is_regular_file()) continue;
      std::string relative = fs::relative(file.path(), staging).string();
      EXPECT_EQ(ReadFileBytes(into + "/" + relative), ReadFileBytes(file.path().string()))
          << archive << ": " << relative;
      ++count;
    }
    size_t interfaceEntries = 0;
    for (const ViewerEntry& entry : ViewerEntries()) interfaceEntries += !entry.packArchive;
    EXPECT_EQ(count, std::string(folder) == "pack" ? size_t{ModuleCount + PictureCount}
                                                   : interfaceEntries);
  }
}

// Each picture lands at its index, with the source's pixels (the JPEGs as ImageMagick
// decodes them, give or take the rounding of two JPEG decoders; the 16-bit PNG rounded to the
// nearest 8-bit levels).
TEST_F(OwnPackTest, PicturesKeepTheSourcesPixels) {
  for (int k = 0; k < PictureCount; ++k) {
    const SourcePicture& p = Pictures[k];
    SCOPED_TRACE(p.file);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    std::string archive = *out_ + "/varoroz1.rar";
    ASSERT_TRUE(ExtractFile(&block, &size, PictureNames[k], archive.c_str(), nullptr));
    EXPECT_EQ(block[16], 24) << "stored as 24 bits";
    TgaResult image = DecodeTgaBlock(block, size, PixelRule{});
    ASSERT_TRUE(image.Ok());
    std::free(block);
    uint32_t width = image.width, height = image.height;
    Bytes decoded(image.pixels, image.pixels + size_t{width} * height * 4);
    std::free(image.pixels);
    ASSERT_EQ(width, p.width);
    ASSERT_EQ(height, p.height);
    Bytes upright = FlipRows(decoded, width, height);
    if (p.kind == Kind::Png) {
      EXPECT_TRUE(upright == PictureRgba(p));
      continue;
    }
    std::string path = *source_ + "/pictures/" + p.file;
    if (p.kind == Kind::Png16) {
      // The source's 16-bit levels as ImageMagick reads them, each rounded to the nearest
      // 8-bit level. (ImageMagick 6's own -depth 8 cuts them instead: a level lower in about
      // half of these pixels.)
      std::string levels;
      ASSERT_EQ(RunCommand("convert '" + path + "' -depth 16 -endian MSB rgb:-", &levels), 0);
      ASSERT_EQ(levels.size(), size_t{p.width} * p.height * 6);
      size_t differ = 0;
      for (size_t i = 0; i < size_t{p.width} * p.height; ++i) {
        for (size_t c = 0; c < 3; ++c) {
          uint32_t level = static_cast<uint8_t>(levels[i * 6 + c * 2]) << 8 |
                           static_cast<uint8_t>(levels[i * 6 + c * 2 + 1]);
          differ += upright[i * 4 + c] != (level * 255 + 32767) / 65535;
        }
        differ += upright[i * 4 + 3] != 255;
      }
      EXPECT_EQ(differ, 0u);
      continue;
    }
    std::string expected;
    ASSERT_EQ(RunCommand("convert '" + path + "' -depth 8 rgba:-", &expected), 0);
    ASSERT_EQ(expected.size(), upright.size());
    int worst = 0;
    for (size_t i = 0; i < upright.size(); ++i) {
      worst = std::max(worst, std::abs(static_cast<uint8_t>(expected[i]) - upright[i]));
    }
    EXPECT_LE(worst, 3);  // two JPEG decoders, and for CMYK two conversions to RGB
  }
}

// The viewer started on the pack loads everything and holds picture k, with its pixels, in
// the gallery's thumbnail k.
TEST_F(OwnPackTest, TheViewerShowsEachPictureAtItsIndex) {
  REQUIRE_GL();
  fs::path previous = fs::current_path();
  fs::current_path(*out_);
  setenv("ZYT_WINDOWED", "1", 1);
  SetExtractionLogPath((*out_ + "/debug_unrar.txt").c_str());
  ScriptedInput input;
  UseInputSource(&input);
  InputState = InputRecord{};
  ::testing::internal::CaptureStderr();
  bool started = Startup();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(started) << said;
  for (const LoadRecord& record : LoadRecords()) {
    EXPECT_TRUE(record.Loaded()) << DescribeLoadProblem(record);
  }
  for (int k = 0; k < PictureCount && started; ++k) {
    auto* thumb = static_cast<PictureThumb*>(PicturesPage.FindControl(10 + k));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->picture.width, Pictures[k].width) << k;
    EXPECT_EQ(thumb->picture.height, Pictures[k].height) << k;
    EXPECT_EQ(thumb->width, 100u) << "the thumbnail's frame";
    if (Pictures[k].kind != Kind::Png) continue;
    uint8_t* pixels = ReadBackTexture(thumb->picture);
    ASSERT_NE(pixels, nullptr);
    Bytes shown(pixels, pixels + size_t{Pictures[k].width} * Pictures[k].height * 4);
    std::free(pixels);
    EXPECT_TRUE(FlipRows(shown, Pictures[k].width, Pictures[k].height) == PictureRgba(Pictures[k]))
        << Pictures[k].file;
  }
  Shutdown();
  UseInputSource(nullptr);
  fs::current_path(previous);
}

// Every problem of a source folder: its one line naming its file, on stderr, then the count;
// status 1, and no archive (nor any file left over) in OUT. The lines are pinned here, once.
TEST(OwnPackProblems, EachProblemIsOneLineAndNoArchive) {
  if (!HaveSources()) GTEST_SKIP() << "needs ImageMagick and the pingus and tecnoballz data";
  const std::string base_tag = "own-problems-" + std::to_string(getpid());
  std::string base = MakeSource(base_tag);
  // Long texts: 20 words of 7 letters wrap four to a line of the comment box (36 cells), 40
  // words of 3 letters nine to a line.
  std::string harbour, sea;
  for (int i = 0; i < 20; ++i) harbour += "harbour ";
  for (int i = 0; i < 40; ++i) sea += "sea ";
  const std::string longTitle(60, 'T');
  const std::string longHeading(45, 'H');
  struct Case {
    const char* tag;
    std::function<void(const std::string& source)> spoil;
    std::string line;  // after "zyt: SOURCE/"
  };
  const Case cases[] = {
      {"fifteen", [](auto& s) { fs::remove(s + "/pictures/16 A - L.png"); },
       "pictures: 15 pictures, but a pack holds 16"},
      {"seventeen",
       [](auto& s) { fs::copy_file(s + "/pictures/10 A - F.png", s + "/pictures/17 A - M.png"); },
       "pictures: 17 pictures, but a pack holds 16"},
      {"unreadable", [](auto& s) { WriteText(s + "/pictures/06 A - B.png", "not a picture"); },
       "pictures/06 A - B.png: not a PNG, JPEG or TGA picture"},
      {"empty-picture", [](auto& s) { WriteText(s + "/pictures/07 A - C.png", ""); },
       "pictures/07 A - C.png: not a PNG, JPEG or TGA picture"},
      {"not-a-module", [](auto& s) { WriteText(s + "/music/3 gd-giirm.s3m", "la la la"); },
       "music/3 gd-giirm.s3m: not a module the sound layer recognises"},
      {"no-music", [](auto& s) { fs::remove_all(s + "/music"); },
       "music: no such folder (it holds the 7 modules)"},
      {"no-glyph",
       [](auto& s) { WriteText(s + "/help.txt", "Fertig \xE2\x9C\x93 \xE2\x82\xAC\n"); },
       "help.txt: the font has no glyph for \xE2\x9C\x93 (U+2713); write them differently"},
      {"no-text", [](auto& s) { fs::remove(s + "/about.txt"); },
       "about.txt: cannot read: No such file or directory"},
      {"bad-theme",
       [](auto& s) {
         fs::create_directories(s + "/theme");
         WritePng(s + "/theme/about_n.png", 200, 20, DistinctPixels(200, 20));
       },
       "theme/about_n.png: 200 x 20, but the about button is 205 x 20"},
      {"small-background",
       [](auto& s) {
         fs::create_directories(s + "/theme");
         WritePng(s + "/theme/main.png", 100, 100, DistinctPixels(100, 100));
       },
       "theme/main.png: 100 x 100, smaller than the screen (800 x 600) it must cover"},
      {"large-loading",
       [](auto& s) {
         fs::create_directories(s + "/theme");
         WritePng(s + "/theme/loading.png", 801, 600, DistinctPixels(801, 600));
       },
       "theme/loading.png: 801 x 600, larger than the screen (800 x 600)"},
      {"theme-not-a-picture",
       [](auto& s) {
         fs::create_directories(s + "/theme");
         WriteText(s + "/theme/help_n.png", "<svg/>");
       },
       "theme/help_n.png: not a PNG, JPEG or TGA picture"},
      {"unknown-theme",
       [](auto& s) {
         fs::create_directories(s + "/theme");
         WritePng(s + "/theme/banner.png", 20, 20, DistinctPixels(20, 20));
       },
       "theme/banner.png: no interface image is called banner.tga (theme files take the names "
       "in iface.dat)"},
      {"unknown-key", [](auto& s) { WriteText(s + "/pack.ini", "[pack]\ntitel = X\n"); },
       "pack.ini: [pack] has no key 'titel' (it has title, subtitle)"},
      {"long-description",
       [&](auto& s) {
         WriteText(s + "/pack.ini",
                   "[pictures/04 Photo - Harbour.jpg]\ndescription = " + harbour + "\n");
       },
       "pack.ini: [pictures/04 Photo - Harbour.jpg] description: 5 lines, the comment box has "
       "room for 2"},
      {"long-credit",
       [&](auto& s) {
         WriteText(s + "/pack.ini", "[music/1 pingus-1.it]\ncredit = " + harbour + "\n");
       },
       "pack.ini: [music/1 pingus-1.it] credit: 5 lines, the comment box has room for 2"},
      {"long-comment",
       [&](auto& s) { WriteText(s + "/pack.ini", "[comments]\nabout = " + sea + "\n"); },
       "pack.ini: [comments] about: 5 lines, the comment box has room for 3"},
      {"long-title",
       [&](auto& s) { WriteText(s + "/pack.ini", "[pack]\ntitle = " + longTitle + "\n"); },
       "pack.ini: [pack] title and subtitle: \"" + longTitle +
           "\" is 480 pixels wide, the page heading has room for 338"},
      {"long-picture-title",
       [&](auto& s) {
         WriteText(s + "/pack.ini", "[pictures/11 A - G.png]\ntitle = " + longTitle + "\n");
       },
       "pictures/11 A - G.png: its title \"" + longTitle +
           "\" is 481 pixels wide, the comment box shows 292"},
      {"long-heading",
       [&](auto& s) { WriteText(s + "/help.txt", "Hilfe.\n\n## " + longHeading + "\n"); },
       "help.txt: line 3: the heading is 361 pixels wide, the text window shows 319"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string source = MakeTempDir(base_tag + "-" + c.tag);
    fs::copy(base, source, fs::copy_options::recursive);
    c.spoil(source);
    std::string out = MakeTempDir(base_tag + "-" + c.tag + "-out") + "/pack";
    std::string said;
    EXPECT_EQ(Pack(source, out, &said), 1);
    std::istringstream lines(said);
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, "zyt: " + source + "/" + c.line);
    EXPECT_EQ(second, "zyt: 1 problem; no archive written");
    EXPECT_FALSE(std::getline(lines, third)) << third;
    EXPECT_FALSE(fs::exists(out)) << "nothing written";
  }
}

// The command line's own mistakes: an output folder inside the source (the archives would
// be among the sources of the next run) and a thread count out of 1 to 64. Nothing is
// written, and the source stays as it was.
TEST(OwnPackProblems, AnOutputInsideTheSourceAndWrongThreadCountsAreRefused) {
  if (!HaveSources()) GTEST_SKIP() << "needs ImageMagick and the pingus and tecnoballz data";
  const std::string tag = "own-command-" + std::to_string(getpid());
  std::string source = MakeSource(tag);
  std::string name = fs::path(source).filename().string();
  std::string outside = MakeTempDir(tag + "-out") + "/pack";
  struct Case {
    std::string out;
    std::string extra;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {source + "/out", "", 1,
       "zyt: the output folder '" + source + "/out' is inside the source folder '" + source +
           "': choose a folder outside it (for example '" + name + "-pack' beside it)"},
      {source, "", 1,
       "zyt: the output folder '" + source + "' is inside the source folder '" + source +
           "': choose a folder outside it (for example '" + name + "-pack' beside it)"},
      {outside, "--threads 999999", 2,
       "zyt: pack: --threads takes a whole number from 1 to 64, not '999999'"},
      {outside, "--threads 0", 2,
       "zyt: pack: --threads takes a whole number from 1 to 64, not '0'"},
      {outside, "--threads -1", 2,
       "zyt: pack: --threads takes a whole number from 1 to 64, not '-1'"},
      {outside, "--threads abc", 2,
       "zyt: pack: --threads takes a whole number from 1 to 64, not 'abc'"},
  };
  std::string listing;
  RunCommand("cd '" + source + "' && find . | sort", &listing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out + " " + c.extra);
    std::string said;
    EXPECT_EQ(Pack(source, c.out, &said, c.extra), c.status);
    EXPECT_EQ(said.substr(0, said.find('\n')), c.line);
    EXPECT_FALSE(fs::exists(outside)) << "nothing written";
    std::string after;
    RunCommand("cd '" + source + "' && find . | sort", &after);
    EXPECT_EQ(after, listing);
  }
}

// An empty text page packs, with one warning naming it.
TEST(OwnPackProblems, AnEmptyTextPageIsAWarning) {
  if (!HaveSources()) GTEST_SKIP() << "needs ImageMagick and the pingus and tecnoballz data";
  const std::string tag = "own-empty-" + std::to_string(getpid());
  std::string source = MakeSource(tag);
  WriteText(source + "/info.txt", "\n  \n");
  std::string out = MakeTempDir(tag + "-out") + "/pack";
  std::string said;
  EXPECT_EQ(Pack(source, out, &said), 0);
  EXPECT_EQ(said, "zyt: warning: " + source + "/info.txt: empty; its page will show no text\n");
  EXPECT_TRUE(fs::exists(out + "/iface.dat"));
}

}  // namespace
