// zyt tga: decodes with the viewer's rules, writes raw pixels or an upright PNG, and refuses
// what it cannot decode without writing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/archive_maker.h"
#include "tests/support/paths.h"
#include "tests/support/tga_maker.h"

namespace {

// A 3 x 2 run-length 32-bit image: a raw packet of three pixels (stored alpha 0x40, 0, 255),
// then a run of black with stored alpha 255.
Bytes SampleTga() {
  TgaShape shape;
  shape.imageType = 10;
  shape.width = 3;
  shape.height = 2;
  return MakeTga(shape, {0x02, 1, 2, 3, 0x40, 4, 5, 6, 0, 7, 8, 9, 255, 0x82, 0, 0, 0, 255});
}

// SampleTga decoded with --alpha 190 --key 0,0,0: the raw packet keeps its stored alphas, the
// black run is keyed out. Row 0 (the bottom row) first.
const Bytes SampleDecoded = {3, 2, 1, 0x40, 6, 5, 4, 0, 9, 8, 7, 255,
                             0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0};

std::string Zyt(const std::string& arguments) {
  return ToolPath() + " tga " + arguments;
}

}  // namespace

TEST(TgaTool, WritesRawPixelsInTheDecodersRowOrder) {
  std::string dir = MakeTempDir("tga-tool-rgba");
  ASSERT_TRUE(WriteFileBytes(dir + "/sample.tga", SampleTga()));
  std::string out;
  ASSERT_EQ(
      RunCommand(Zyt(dir + "/sample.tga --alpha 190 --key 0,0,0 -o " + dir + "/out.rgba"), &out),
      0);
  EXPECT_EQ(out.substr(0, out.find('\n')), "3 2");
  EXPECT_EQ(ReadFileBytes(dir + "/out.rgba"), SampleDecoded);
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.rgba.partial"));
}

// ARCHIVE:ENTRY goes through the archive reader; stored and packed entries decode alike.
TEST(TgaTool, DecodesArchiveEntries) {
  std::string dir = MakeTempDir("tga-tool-archive");
  for (const char* method : {"store", "best"}) {
    SCOPED_TRACE(method);
    std::string archive = dir + "/" + method + ".rar";
    ASSERT_TRUE(CreateArchive(archive, {{"pictures\\sample.tga", SampleTga()}}, method));
    std::string out;
    ASSERT_EQ(RunCommand(Zyt("'" + archive + ":pictures\\sample.tga' --alpha 190 --key 0,0,0 -o " +
                             dir + "/out.rgba"),
                         &out),
              0);
    EXPECT_EQ(out, "3 2\n");
    EXPECT_EQ(ReadFileBytes(dir + "/out.rgba"), SampleDecoded);
  }
}

// ImageMagick reads the PNG back: its first row is the decoder's last.
TEST(TgaTool, WritesAnUprightPng) {
  ASSERT_TRUE(HaveProgram("convert")) << "ImageMagick's convert is needed (Debian imagemagick)";
  std::string dir = MakeTempDir("tga-tool-png");
  ASSERT_TRUE(WriteFileBytes(dir + "/sample.tga", SampleTga()));
  ASSERT_EQ(RunCommand(Zyt(dir + "/sample.tga --alpha 190 --key 0,0,0 -o " + dir + "/out.png") +
                       " >/dev/null"),
            0);
  ASSERT_EQ(RunCommand("convert " + dir + "/out.png -depth 8 rgba:" + dir + "/back.rgba"), 0);
  Bytes upright(SampleDecoded.begin() + 12, SampleDecoded.end());
  upright.insert(upright.end(), SampleDecoded.begin(), SampleDecoded.begin() + 12);
  EXPECT_EQ(ReadFileBytes(dir + "/back.rgba"), upright);
}

struct Refusal {
  const char* what;
  std::string arguments;  // $D is the test's directory
  int exitCode;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.what;
}

class TgaToolRefuses : public testing::TestWithParam<Refusal> {};

// Each refusal says why on stderr, exits non-zero and leaves OUT as it was (here: absent, or
// an existing file untouched).
TEST_P(TgaToolRefuses, WithAMessageAndNothingWritten) {
  std::string dir = MakeTempDir(std::string("tga-tool-") + GetParam().what);
  TgaShape grey;
  grey.imageType = 3;
  grey.depth = 24;
  grey.width = 1;
  grey.height = 1;
  ASSERT_TRUE(WriteFileBytes(dir + "/grey.tga", MakeTga(grey, {1, 2, 3})));
  Bytes cut = SampleTga();
  cut.pop_back();
  ASSERT_TRUE(WriteFileBytes(dir + "/cut.tga", cut));
  ASSERT_TRUE(WriteFileBytes(dir + "/sample.tga", SampleTga()));
  ASSERT_TRUE(WriteFileBytes(dir + "/kept.rgba", {42}));
  // 16384 x 16385 pixels, one over 2^28, in a few kilobytes of runs; no pixel data needed to
  // be refused from the header.
  TgaShape huge;
  huge.imageType = 10;
  huge.depth = 24;
  huge.width = 16384;
  huge.height = 16385;
  ASSERT_TRUE(WriteFileBytes(dir + "/huge.tga", MakeTga(huge, {})));

  std::string arguments = GetParam().arguments;
  for (size_t at; (at = arguments.find("$D")) != std::string::npos;) arguments.replace(at, 2, dir);
  std::string errors;
  int code = RunCommand(Zyt(arguments) + " 2>&1 >/dev/null", &errors);
  EXPECT_EQ(code, GetParam().exitCode);
  EXPECT_NE(errors.find("zyt: "), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.rgba"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.png"));
  EXPECT_EQ(ReadFileBytes(dir + "/kept.rgba"), Bytes{42});
}

INSTANTIATE_TEST_SUITE_P(
    TgaTool, TgaToolRefuses,
    testing::Values(
        Refusal{"UnsupportedType", "$D/grey.tga -o $D/out.rgba", 1},
        Refusal{"Truncated", "$D/cut.tga -o $D/out.png", 1},
        Refusal{"RejectedKeepsExistingOut", "$D/grey.tga -o $D/kept.rgba", 1},
        Refusal{"MissingFile", "$D/none.tga -o $D/out.rgba", 1},
        Refusal{"MissingArchive", "$D/none.rar:a.tga -o $D/out.rgba", 1},
        Refusal{"MissingEntry", "$D/sample.tga:a.tga -o $D/out.rgba", 1},
        Refusal{"AlphaOutOfRange", "$D/sample.tga --alpha 256 -o $D/out.rgba", 2},
        Refusal{"KeyIncomplete", "$D/sample.tga --key 1,2 -o $D/out.rgba", 2},
        Refusal{"NoOutput", "$D/sample.tga", 2},
        Refusal{"UnknownOutputKind", "$D/sample.tga -o $D/out.bmp", 2},
        Refusal{"TwoSources", "$D/sample.tga $D/sample.tga -o $D/out.rgba", 2},
        Refusal{"MorePixelsThanTheDefaultLimit", "$D/huge.tga -o $D/out.rgba", 1},
        Refusal{"MorePixelsThanTheLimitGiven", "$D/sample.tga --max-pixels 3 -o $D/out.rgba", 1},
        Refusal{"LimitNotANumber", "$D/sample.tga --max-pixels many -o $D/out.rgba", 2}),
    [](const testing::TestParamInfo<Refusal>& testCase) { return testCase.param.what; });

// The pixel limit is judged from the header before anything is decoded (in an archive, as
// soon as the reader has unpacked the header): 2^28 pixels unless --max-pixels says
// otherwise. Above the limit the tool names it; within it, the decoder judges the rest (here:
// pixel data that is missing). Either way one line says it.
TEST(TgaTool, RefusesMorePixelsThanTheLimitFromTheHeader) {
  std::string dir = MakeTempDir("tga-tool-limit");
  TgaShape huge;
  huge.imageType = 10;
  huge.depth = 24;
  huge.width = 16384;
  huge.height = 16385;
  ASSERT_TRUE(WriteFileBytes(dir + "/huge.tga", MakeTga(huge, {})));
  ASSERT_TRUE(WriteFileBytes(dir + "/sample.tga", SampleTga()));
  ASSERT_TRUE(CreateArchive(dir + "/huge.rar", {{"huge.tga", MakeTga(huge, {})}}, "best"));
  const struct {
    std::string arguments;
    int exitCode;
    std::string says;
  } cases[] = {
      {"huge.tga", 1, "16384 x 16385 = 268451840 pixels, more than the limit of 268435456"},
      {"huge.tga --max-pixels 268451840", 1, "not a TGA image this decoder accepts"},
      {"sample.tga --max-pixels 6", 0, ""},
      {"sample.tga --max-pixels 5", 1, "3 x 2 = 6 pixels, more than the limit of 5"},
      {"huge.rar:huge.tga", 1,
       "the entry 'huge.tga' of '" + dir +
           "/huge.rar' is 16384 x 16385 = 268451840 pixels, more than the limit of 268435456"},
      {"huge.rar:huge.tga --max-pixels 268451840", 1, "not a TGA image this decoder accepts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string errors;
    int code =
        RunCommand(Zyt(dir + "/" + c.arguments + " -o " + dir + "/out.rgba") + " 2>&1", &errors);
    EXPECT_EQ(code, c.exitCode);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}
