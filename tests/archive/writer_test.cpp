// The archive writer, judged by two independent decoders: every archive `zyt create` makes
// here is extracted by unar and by our own reader (`zyt extract`), and both must give back
// the input bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "tests/support/noise.h"
#include "tests/support/paths.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct InputFile {
  std::string name;  // entry name, also the file name on disk
  Bytes data;
};

Bytes Text(size_t size) {
  static const char* words[] = {"pack ",  "viewer ",  "archive ", "the ",   "picture ",
                                "music ", "module ",  "window ",  "a ",     "of ",
                                "and ",   "texture ", "scroll ",  "page\n", "zoom "};
  Noise noise(7);
  Bytes out;
  while (out.size() < size) {
    const char* w = words[noise.Next() % 15];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(size);
  return out;
}

Bytes Incompressible(size_t size, uint32_t seed) {
  Noise noise(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<unsigned char>(noise.Next());
  return out;
}

// 8-bit mono samples: two tones and a little noise.
Bytes Samples8(size_t size) {
  Noise noise(3);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) {
    double v = 90 * std::sin(i / 9.0) + 25 * std::sin(i / 3.1) + (noise.Next() % 5);
    out[i] = static_cast<unsigned char>(128 + static_cast<int>(v));
  }
  return out;
}

// 16-bit stereo samples, little-endian: four interleaved byte streams.
Bytes Samples16Stereo(size_t frames) {
  Bytes out;
  for (size_t i = 0; i < frames; ++i) {
    int left = static_cast<int>(9000 * std::sin(i / 17.0));
    int right = static_cast<int>(7000 * std::cos(i / 23.0));
    for (int v : {left, right}) {
      out.push_back(static_cast<unsigned char>(v & 0xFF));
      out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
  }
  return out;
}

// An uncompressed TGA (type 2) of smooth colour gradients with a flat band.
Bytes Tga(int width, int height, int bytes_per_pixel) {
  Bytes out = {0,
               0,
               2,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               0,
               static_cast<unsigned char>(width),
               static_cast<unsigned char>(width >> 8),
               static_cast<unsigned char>(height),
               static_cast<unsigned char>(height >> 8),
               static_cast<unsigned char>(8 * bytes_per_pixel),
               0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool flat = y > height / 2 && y < height / 2 + 8;
      int r = flat ? 40 : (x * 255) / width;
      int g = flat ? 40 : (y * 255) / height;
      int b = flat ? 40 : static_cast<int>(128 + 100 * std::sin((x + y) / 20.0));
      out.push_back(static_cast<unsigned char>(b));
      out.push_back(static_cast<unsigned char>(g));
      out.push_back(static_cast<unsigned char>(r));
      if (bytes_per_pixel == 4) out.push_back(static_cast<unsigned char>(255 - x % 256));
    }
  }
  return out;
}

Bytes Executable() {
  return ReadFileBytes("/bin/ls");
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// Writes the inputs into dir/in and runs zyt create with the options; returns its exit code.
int Create(const std::string& dir, const std::string& options, const std::vector<InputFile>& inputs,
           const std::string& archive) {
  std::filesystem::create_directories(dir + "/in");
  std::string command = ToolPath() + " create " + Quote(archive) + " " + options;
  for (const InputFile& input : inputs) {
    std::string path = dir + "/in/" + input.name;
    EXPECT_TRUE(WriteFileBytes(path, input.data));
    command += " " + Quote(input.name + "=" + path);
  }
  return RunCommand(command + " 2>&1");
}

// Extracts with unar and with our reader and compares every entry with its input.
void ExpectBothDecodersRestore(const std::string& dir, const std::string& archive,
                               const std::vector<InputFile>& inputs,
                               const std::string& password = "") {
  const std::string out = dir + "/unar";
  std::filesystem::remove_all(out);
  std::string unar = "unar -q -f -D -o " + Quote(out) + " " + Quote(archive);
  if (!password.empty()) unar += " -p " + Quote(password);
  ASSERT_EQ(RunCommand(unar + " >/dev/null 2>&1"), 0) << archive;
  for (const InputFile& input : inputs) {
    EXPECT_EQ(ReadFileBytes(out + "/" + input.name), input.data) << "unar: " << input.name;
    const std::string ours = dir + "/ours.bin";
    std::filesystem::remove(ours);
    std::string extract =
        ToolPath() + " extract " + Quote(archive) + " " + Quote(input.name) + " -o " + Quote(ours);
    if (!password.empty()) extract += " -p " + Quote(password);
    ASSERT_EQ(RunCommand(extract + " >/dev/null 2>&1"), 0) << "zyt extract " << input.name;
    EXPECT_EQ(ReadFileBytes(ours), input.data) << "zyt extract: " << input.name;
  }
}

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("unar")) GTEST_SKIP() << "unar is not installed";
  }
};

struct RoundTripCase {
  const char* tag;
  const char* options;
  const char* password;
  bool large;  // include a file over 1 MiB (the window wraps)
};

TEST_F(WriterTest, EveryMethodRestoresTheInputInBothDecoders) {
  const RoundTripCase cases[] = {
      {"store-cipher", "--method store --password Zyt-Pack#1", "Zyt-Pack#1", false},
      {"fast-solid", "--method fast --solid", "", true},
      {"normal", "--method normal", "", true},
      {"best", "--method best", "", false},
      {"best-solid-cipher", "--method best --solid --password s3cret", "s3cret", false},
      {"normal-lz-only", "--method normal --audio off --solid", "", false},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.tag);
    std::vector<InputFile> inputs = {
        {"text.txt", Text(30000)},
        {"ls.bin", Executable()},
        {"rgb.tga", Tga(160, 90, 3)},
        {"rgba.tga", Tga(120, 80, 4)},
        {"mono8.raw", Samples8(40000)},
        {"stereo16.raw", Samples16Stereo(12000)},
        {"noise.bin", Incompressible(20000, 11)},
    };
    if (c.large) {
      // Text, then noise that LZ cannot shrink, then the text again from more than 1 MiB
      // back: positions and matches wrap around the window.
      Bytes big = Text(300000);
      Bytes noise = Incompressible(900000, 5);
      big.insert(big.end(), noise.begin(), noise.end());
      Bytes again = Text(200000);
      big.insert(big.end(), again.begin(), again.end());
      inputs.push_back({"big.bin", big});
    }
    // unar cannot go on after an empty entry of a solid archive, so it comes last.
    inputs.push_back({"empty.txt", {}});
    const std::string dir = MakeTempDir(std::string("writer-") + c.tag);
    const std::string archive = dir + "/test.rar";
    ASSERT_EQ(Create(dir, c.options, inputs, archive), 0);
    ExpectBothDecodersRestore(dir, archive, inputs, c.password);
  }
}

// Inputs longer than the writer's piece (4 MiB) are packed piece by piece through a sliding
// window: positions move down between pieces, the audio mode and a solid stream go on across
// pieces and entries, enciphering goes on across pieces, and a large entry of its own that
// does not shrink is stored after all (read a second time). The parsing levels share all of
// that; the fast one keeps the test quick under the sanitizers.
TEST_F(WriterTest, InputsOfManyPiecesRestoreInBothDecoders) {
  Bytes mixed = Text(2 << 20);
  const Bytes samples = Samples8(1 << 20);
  const Bytes noise = Incompressible(1 << 19, 21);
  const Bytes text = Text(3 << 19);
  for (const Bytes* part : {&samples, &noise, &text}) {
    mixed.insert(mixed.end(), part->begin(), part->end());
  }
  const std::vector<InputFile> inputs = {
      {"mixed.bin", mixed}, {"noise.bin", Incompressible(9 << 19, 9)}, {"small.txt", Text(1000)}};
  struct Case {
    const char* tag;
    const char* options;
    const char* password;
  };
  const Case cases[] = {
      {"solid-cipher", "--method fast --solid -p pw", "pw"},
      {"apart", "--method fast", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::string dir = MakeTempDir(std::string("writer-pieces-") + c.tag);
    const std::string archive = dir + "/big.rar";
    ASSERT_EQ(Create(dir, c.options, inputs, archive), 0);
    ExpectBothDecodersRestore(dir, archive, inputs, c.password);
  }
}

// A block of noise at the end of the first piece (4 MiB) comes back at the start of the
// second, where the window's positions have moved down: the fast and normal levels find it
// there, so the archive is about one block smaller than with new noise in its place. (The
// audio mode is off: its planner knows nothing of earlier pieces, and may take the noise.)
TEST_F(WriterTest, MatchesReachBackAcrossPieces) {
  constexpr size_t Block = 1 << 16;
  constexpr size_t Piece = 4 << 20;
  // The top byte of the generator's state: its low bytes repeat every 2^16 steps, and a block
  // that long would come back in any other block.
  auto noise = [](uint32_t seed) {
    Noise generator(seed);
    Bytes out(Block);
    for (auto& b : out) b = static_cast<unsigned char>(generator.Next() >> 16);
    return out;
  };
  const Bytes block = noise(41);
  auto layout = [&](const Bytes& again) {
    Bytes out = Text(Piece - Block);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), again.begin(), again.end());
    return out;
  };
  const std::vector<InputFile> returns = {{"pieces.bin", layout(block)}};
  const std::vector<InputFile> fresh = {{"pieces.bin", layout(noise(42))}};
  for (const char* method : {"fast", "normal"}) {
    SCOPED_TRACE(method);
    const std::string dir = MakeTempDir(std::string("writer-across-") + method);
    const std::string options = std::string("--audio off --method ") + method;
    ASSERT_EQ(Create(dir, options, returns, dir + "/returns.rar"), 0);
    ASSERT_EQ(Create(dir, options, fresh, dir + "/fresh.rar"), 0);
    ExpectBothDecodersRestore(dir, dir + "/returns.rar", returns);
    const size_t with_returns = ReadFileBytes(dir + "/returns.rar").size();
    const size_t with_fresh = ReadFileBytes(dir + "/fresh.rar").size();
    EXPECT_LT(with_returns + Block * 9 / 10, with_fresh) << with_returns << " vs " << with_fresh;
  }
}

// --progress reports bytes done of the total on standard error, up to 100%; without it (and
// off a terminal) nothing is said. Standard output as the archive, and standard input as an
// entry, go through temporary files and give the same archive.
TEST_F(WriterTest, ProgressOnlyWhenAsked) {
  const std::string dir = MakeTempDir("writer-progress");
  ASSERT_TRUE(WriteFileBytes(dir + "/a.txt", Text(3 << 19)));
  ASSERT_TRUE(WriteFileBytes(dir + "/b.txt", Text(1 << 19)));
  const std::string files = " a=" + Quote(dir + "/a.txt") + " b=" + Quote(dir + "/b.txt");
  std::string said;
  ASSERT_EQ(RunCommand(ToolPath() + " create " + Quote(dir + "/p.rar") +
                           " --method store --progress" + files + " 2>&1 >/dev/null",
                       &said),
            0);
  EXPECT_NE(said.find("zyt create: 1.5 MiB of 2.0 MiB (75%)\n"), std::string::npos) << said;
  EXPECT_NE(said.find("zyt create: 2.0 MiB of 2.0 MiB (100%)\n"), std::string::npos) << said;
  said.clear();
  ASSERT_EQ(RunCommand(
                ToolPath() + " create - --method store" + files + " 2>&1 >" + Quote(dir + "/q.rar"),
                &said),
            0);
  EXPECT_EQ(said, "");
  EXPECT_EQ(ReadFileBytes(dir + "/p.rar"), ReadFileBytes(dir + "/q.rar"));
  // An input from standard input is copied aside first and packs the same.
  ASSERT_EQ(RunCommand(ToolPath() + " create " + Quote(dir + "/r.rar") + " --method store a=- b=" +
                       Quote(dir + "/b.txt") + " <" + Quote(dir + "/a.txt")),
            0);
  EXPECT_EQ(ReadFileBytes(dir + "/p.rar"), ReadFileBytes(dir + "/r.rar"));
}

TEST_F(WriterTest, ManySmallFilesInOneSolidArchive) {
  std::vector<InputFile> inputs;
  Bytes text = Text(40000);
  for (int i = 0; i < 60; ++i) {
    size_t begin = (i * 617) % 30000;
    inputs.push_back({"file" + std::to_string(i) + ".txt",
                      Bytes(text.begin() + begin, text.begin() + begin + 50 + i * 37)});
  }
  const std::string dir = MakeTempDir("writer-many");
  const std::string archive = dir + "/many.rar";
  ASSERT_EQ(Create(dir, "--solid --method best", inputs, archive), 0);
  ExpectBothDecodersRestore(dir, archive, inputs);

  std::string listing;
  ASSERT_EQ(RunCommand(ToolPath() + " list " + Quote(archive), &listing), 0);
  EXPECT_NE(listing.find("(solid)"), std::string::npos);
  EXPECT_NE(listing.find("0x35"), std::string::npos);
}

// The audio mode must be what makes sampled sound small: with it off the same data packs
// clearly worse.
TEST_F(WriterTest, AudioModeShrinksSamplesAndImages) {
  const std::vector<InputFile> inputs = {{"stereo16.raw", Samples16Stereo(20000)},
                                         {"rgb.tga", Tga(200, 120, 3)}};
  const std::string dir = MakeTempDir("writer-audio");
  ASSERT_EQ(Create(dir, "--audio auto", inputs, dir + "/auto.rar"), 0);
  ASSERT_EQ(Create(dir, "--audio off", inputs, dir + "/off.rar"), 0);
  ExpectBothDecodersRestore(dir, dir + "/auto.rar", inputs);
  const size_t with_audio = ReadFileBytes(dir + "/auto.rar").size();
  const size_t without = ReadFileBytes(dir + "/off.rar").size();
  EXPECT_LT(with_audio * 10, without * 9) << with_audio << " vs " << without;
}

TEST_F(WriterTest, SameInputsGiveTheSameBytes) {
  const std::vector<InputFile> inputs = {{"a.txt", Text(5000)}, {"b.raw", Samples8(9000)}};
  const std::string dir = MakeTempDir("writer-determinism");
  ASSERT_EQ(Create(dir, "--solid --method best --password pw", inputs, dir + "/1.rar"), 0);
  ASSERT_EQ(Create(dir, "--solid --method best --password pw", inputs, dir + "/2.rar"), 0);
  const Bytes first = ReadFileBytes(dir + "/1.rar");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, ReadFileBytes(dir + "/2.rar"));
}

// The alternative marker changes the first seven bytes and nothing else.
TEST_F(WriterTest, AlternativeMarkerDiffersOnlyInTheMarker) {
  const std::vector<InputFile> inputs = {{"a.txt", Text(5000)}};
  const std::string dir = MakeTempDir("writer-marker");
  ASSERT_EQ(Create(dir, "--marker rar", inputs, dir + "/rar.rar"), 0);
  ASSERT_EQ(Create(dir, "--marker alt", inputs, dir + "/alt.rar"), 0);
  const Bytes rar = ReadFileBytes(dir + "/rar.rar");
  Bytes alt = ReadFileBytes(dir + "/alt.rar");
  ASSERT_EQ(rar.size(), alt.size());
  EXPECT_EQ(std::string(alt.begin(), alt.begin() + 7), "Morvel!");
  std::copy(rar.begin(), rar.begin() + 7, alt.begin());
  EXPECT_EQ(alt, rar);
  std::string out;
  ASSERT_EQ(RunCommand(ToolPath() + " extract " + Quote(dir + "/alt.rar") + " a.txt -o " +
                       Quote(dir + "/a.out") + " 2>&1"),
            0);
  EXPECT_EQ(ReadFileBytes(dir + "/a.out"), inputs[0].data);
}

// A stored enciphered entry holds exactly the ciphertext of the cipher's test vector.
TEST_F(WriterTest, EncipheredStoredEntryMatchesTheCipherTestVector) {
  const std::string plain = "ZYT Pack cipher!";
  const std::vector<InputFile> inputs = {{"v.txt", Bytes(plain.begin(), plain.end())}};
  const std::string dir = MakeTempDir("writer-vector");
  ASSERT_EQ(Create(dir, "--method store --password Zyt-Pack#1", inputs, dir + "/v.rar"), 0);
  const Bytes archive = ReadFileBytes(dir + "/v.rar");
  const Bytes cipher = {0xe8, 0x27, 0x53, 0x72, 0x5e, 0x38, 0x16, 0xf6,
                        0x6d, 0x70, 0x12, 0x75, 0xec, 0x9b, 0xe6, 0xe5};
  // marker 7 + archive header 13 + entry header 32 + name 5
  ASSERT_GE(archive.size(), 57u + 16u);
  EXPECT_EQ(Bytes(archive.begin() + 57, archive.begin() + 73), cipher);
  ExpectBothDecodersRestore(dir, dir + "/v.rar", inputs, "Zyt-Pack#1");
}

// Inputs that shape the best method's match trees: a few hundred words repeated (deep trees
// of equal prefixes), runs of one byte and of short patterns (walks that end on equal bytes,
// whose nodes are replaced), and a solid stream of entries shorter and longer than the bytes
// that order a tree, whose last positions are put into the trees only once the next entry's
// bytes follow them.
TEST_F(WriterTest, BestMethodRestoresRepetitiveInputsInBothDecoders) {
  Bytes runs(70000, 'a');
  for (int period : {2, 3, 7, 130, 300}) {
    for (int i = 0; i < 40000; ++i)
      runs.push_back(static_cast<unsigned char>("xyzw"[i % period % 4] + i % period / 4));
  }
  std::vector<InputFile> entries;
  for (size_t size : {1, 3, 4, 5, 60, 127, 128, 129, 200, 5000}) {
    const Bytes text = Text(size + 700);
    entries.push_back({"e" + std::to_string(size) + ".txt", Bytes(text.begin() + 700, text.end())});
  }
  struct Case {
    const char* tag;
    const char* options;
    std::vector<InputFile> inputs;
  };
  const Case cases[] = {
      {"words", "--method best", {{"words.txt", Text(600000)}}},
      {"runs", "--method best", {{"runs.bin", runs}}},
      {"entries-solid", "--method best --solid", entries},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::string dir = MakeTempDir(std::string("writer-best-") + c.tag);
    const std::string archive = dir + "/best.rar";
    ASSERT_EQ(Create(dir, c.options, c.inputs, archive), 0);
    ExpectBothDecodersRestore(dir, archive, c.inputs);
  }
}

// Two blocks of noise come back, one at the largest distance the writer uses (2^20 - 1) and
// one at 2^20: the first is coded as matches, the second is not. The archive is about one
// block smaller than that of the same layout with both returns replaced by new noise.
TEST_F(WriterTest, BestMethodReachesBackToTheLargestDistanceAndNoFurther) {
  constexpr size_t Block = 4096;
  constexpr size_t Far = (1u << 20) - 1;
  const Bytes y = Incompressible(Block, 31);
  const Bytes x = Incompressible(Block, 32);
  auto layout = [&](const Bytes& y_again, const Bytes& x_again) {
    Bytes out = Text(3 * Block);
    std::copy(y.begin(), y.end(), out.begin());
    std::copy(x.begin(), x.end(), out.begin() + 2 * Block);
    const Bytes filler = Text(Far);
    out.insert(out.end(), filler.begin() + out.size(), filler.end());
    out.insert(out.end(), y_again.begin(), y_again.end());  // Far after y
    out.resize(2 * Block + (1u << 20), 'q');
    out.insert(out.end(), x_again.begin(), x_again.end());  // 2^20 after x
    return out;
  };
  const std::string dir = MakeTempDir("writer-best-far");
  const std::vector<InputFile> returns = {{"far.bin", layout(y, x)}};
  const std::vector<InputFile> fresh = {
      {"far.bin", layout(Incompressible(Block, 33), Incompressible(Block, 34))}};
  ASSERT_EQ(Create(dir, "--method best", returns, dir + "/returns.rar"), 0);
  ASSERT_EQ(Create(dir, "--method best", fresh, dir + "/fresh.rar"), 0);
  ExpectBothDecodersRestore(dir, dir + "/returns.rar", returns);
  const size_t with_returns = ReadFileBytes(dir + "/returns.rar").size();
  const size_t with_fresh = ReadFileBytes(dir + "/fresh.rar").size();
  EXPECT_LT(with_returns + Block * 9 / 10, with_fresh) << with_returns << " vs " << with_fresh;
  EXPECT_GT(with_returns + Block * 11 / 10, with_fresh) << with_returns << " vs " << with_fresh;
}

// The three files of the archive made by the original archiver at its best method: ours must
// pack each of them at least as small.
TEST_F(WriterTest, BestMethodPacksTheReferenceFilesAtLeastAsSmall) {
  const std::string dir = MakeTempDir("writer-reference");
  ASSERT_EQ(RunCommand("unar -q -f -D -o " + Quote(dir + "/ref") + " " +
                       Quote(FixturePath("rar/Rar2.rar")) + " >/dev/null 2>&1"),
            0);
  struct Reference {
    std::string path;
    size_t original_packed;
  };
  std::vector<Reference> references = {{"exe/test.exe", 18349}, {"jpg/test.jpg", 38952}};
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/ref")) {
    if (entry.is_regular_file()) {
      references.push_back({entry.path().filename().string(), 2706});  // the text file
    }
  }
  ASSERT_EQ(references.size(), 3u);
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.path);
    InputFile input{"file.bin", ReadFileBytes(dir + "/ref/" + reference.path)};
    ASSERT_FALSE(input.data.empty());
    const std::string archive = dir + "/one.rar";
    ASSERT_EQ(Create(dir, "--method best", {input}, archive), 0);
    const size_t headers = 7 + 13 + 32 + input.name.size() + 7;
    EXPECT_LE(ReadFileBytes(archive).size() - headers, reference.original_packed);
    ExpectBothDecodersRestore(dir, archive, {input});
  }
}

// The writer-made fixtures of the reader's tests (audio mode with 1..4 channels and mode
// switches; a solid stream of four entries) decode alike in unar and our reader.
TEST_F(WriterTest, WriterMadeFixturesDecodeAlikeInBothDecoders) {
  struct Fixture {
    std::string file;
    std::vector<std::string> entries;
  };
  const Fixture fixtures[] = {
      {"writer-audio.rar",
       {"mono8.raw", "mono16.raw", "pictures/rgb.tga", "pictures/rgba.tga", "mixed.bin"}},
      {"writer-solid.rar", {"s1.txt", "s2.raw", "docs/s3.txt", "s4.tga"}},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string dir = MakeTempDir("writer-fixture");
    ASSERT_EQ(RunCommand("unar -q -f -D -o " + Quote(dir) + " " +
                         Quote(FixturePath("rar/" + fixture.file)) + " >/dev/null 2>&1"),
              0);
    for (const std::string& entry : fixture.entries) {
      const Bytes expected = ReadFileBytes(dir + "/" + entry);
      ASSERT_FALSE(expected.empty()) << entry;
      ASSERT_EQ(RunCommand(ToolPath() + " extract " + Quote(FixturePath("rar/" + fixture.file)) +
                           " " + Quote(entry) + " -o " + Quote(dir + "/ours.bin") + " 2>&1"),
                0);
      EXPECT_EQ(ReadFileBytes(dir + "/ours.bin"), expected) << entry;
    }
  }
}

TEST(WriterCommand, FailuresLeaveNoArchiveAndSayWhy) {
  const std::string dir = MakeTempDir("writer-failures");
  ASSERT_TRUE(WriteFileBytes(dir + "/present.txt", Text(100)));
  const std::string archive = dir + "/out.rar";
  struct Failure {
    std::string arguments;
    std::string message;
  };
  const Failure failures[] = {
      {Quote(archive) + " a=" + Quote(dir + "/missing.txt"), "missing.txt"},
      {Quote(archive) + " --method fastest a=" + Quote(dir + "/present.txt"), "unknown method"},
      {Quote(archive), "no files"},
      {Quote(archive) + " noequals", "NAME=PATH"},
      {Quote(archive) + " " + std::string(300, 'n') + "=" + Quote(dir + "/present.txt"),
       "longer than 259"},
      {Quote(dir + "/no/such/dir/out.rar") + " a=" + Quote(dir + "/present.txt"), "cannot"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.arguments);
    std::string output;
    EXPECT_NE(RunCommand(ToolPath() + " create " + f.arguments + " 2>&1", &output), 0);
    EXPECT_NE(output.find(f.message), std::string::npos) << output;
  }
  // Nothing was left behind: no archive, no temporary file.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"present.txt"});
}

// The entries of an archive that is not solid are packed apart, so archives of one entry each
// join into the whole archive, byte for byte: `zyt pack` packs them on several threads. The
// noise is stored, the empty entry stored empty.
TEST(WriterJoin, SingleEntryArchivesJoinIntoTheWholeArchive) {
  const std::vector<rar_writer::ArchiveEntry> entries = {{"text.txt", Text(20000)},
                                                         {"noise.bin", Incompressible(3000, 4)},
                                                         {"samples.raw", Samples8(9000)},
                                                         {"empty.txt", {}}};
  for (rar_writer::Method method : {rar_writer::Method::Store, rar_writer::Method::Fast,
                                    rar_writer::Method::Normal, rar_writer::Method::Best}) {
    SCOPED_TRACE(static_cast<int>(method));
    rar_writer::ArchiveOptions options;
    options.method = method;
    std::vector<std::vector<uint8_t>> parts;
    for (const rar_writer::ArchiveEntry& entry : entries) {
      parts.push_back(rar_writer::BuildArchive({entry}, options));
    }
    EXPECT_EQ(rar_writer::JoinArchives(parts), rar_writer::BuildArchive(entries, options));
  }
}

}  // namespace

namespace {

// An entry's bytes that read as `first` the first time and as `again` after a rewind, and
// that cannot be read at all when `broken`.
class ChangingSource : public rar_writer::EntrySource {
 public:
  ChangingSource(Bytes first, Bytes again, bool broken = false)
      : first_(std::move(first)), again_(std::move(again)), broken_(broken) {}
  uint64_t Size() const override { return first_.size(); }
  bool Read(uint8_t* out, size_t size, std::string* error) override {
    if (broken_) {
      *error = "cannot read 'source': Input/output error";
      return false;
    }
    const Bytes& bytes = rewound_ ? again_ : first_;
    std::memcpy(out, bytes.data() + position_, size);
    position_ += size;
    return true;
  }
  bool Rewind(std::string*) override {
    position_ = 0;
    rewound_ = true;
    return true;
  }

 private:
  Bytes first_, again_;
  bool broken_;
  bool rewound_ = false;
  size_t position_ = 0;
};

// An output that takes `room` bytes and then fails as a full disk does.
class FullOutput : public rar_writer::ArchiveOutput {
 public:
  explicit FullOutput(uint64_t room) : room_(room) {}
  bool Write(const uint8_t*, size_t size, std::string* error) override {
    if (offset_ + size > room_) {
      *error = "cannot write 'out.rar': No space left on device";
      return false;
    }
    offset_ += size;
    return true;
  }
  uint64_t Offset() const override { return offset_; }
  bool Seek(uint64_t offset, std::string*) override {
    offset_ = offset;
    return true;
  }
  bool Truncate(std::string*) override { return true; }

 private:
  uint64_t room_;
  uint64_t offset_ = 0;
};

}  // namespace

// Each way a write fails is its own kind, with what the source or the output said, and one
// sentence for a person.
TEST(WriterResult, EachFailureIsItsKindWithItsWords) {
  const Bytes noise = Incompressible(5000, 3);
  Bytes other = noise;
  other[100] ^= 1;
  struct Case {
    const char* tag;
    ChangingSource source;
    uint64_t room;
    rar_writer::WriteError error;
    std::string words;
  };
  Case cases[] = {
      {"written", ChangingSource(noise, noise), UINT64_MAX, rar_writer::WriteError::None, ""},
      // Noise does not shrink, so it is read again to be stored.
      {"changed", ChangingSource(noise, other), UINT64_MAX, rar_writer::WriteError::EntryChanged,
       "'noise.bin' changed while it was being read"},
      {"unreadable", ChangingSource(noise, noise, true), UINT64_MAX, rar_writer::WriteError::Input,
       "cannot read 'source': Input/output error"},
      {"disk full", ChangingSource(noise, noise), 1000, rar_writer::WriteError::Output,
       "cannot write 'out.rar': No space left on device"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.tag);
    FullOutput output(c.room);
    rar_writer::WriteResult result =
        rar_writer::WriteArchive({{"noise.bin", &c.source}}, rar_writer::ArchiveOptions{}, output);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.Ok(), c.error == rar_writer::WriteError::None);
    if (!result.Ok()) {
      EXPECT_EQ(rar_writer::DescribeWriteFailure(result), c.words);
    }
  }
}

TEST(WriterResult, EntriesThatCannotBeStoredSayWhy) {
  using rar_writer::EntryProblem;
  const std::string longName(260, 'n');
  struct Case {
    std::string name;
    uint64_t size;
    EntryProblem problem;
    std::string words;
  };
  const Case cases[] = {
      {"a.txt", 10, EntryProblem::None, ""},
      {std::string(259, 'n'), (uint64_t{1} << 32) - 2, EntryProblem::None, ""},
      {"", 10, EntryProblem::EmptyName, "an entry name is empty"},
      {longName, 10, EntryProblem::NameTooLong,
       "entry name longer than 259 bytes: " + std::string(40, 'n') + "..."},
      {"big.bin", (uint64_t{1} << 32) - 1, EntryProblem::TooLarge,
       "file too large (4 GiB or more)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(rar_writer::CheckEntry(c.name, c.size), c.problem);
    if (c.problem != EntryProblem::None) {
      EXPECT_EQ(rar_writer::DescribeEntryProblem(c.problem, c.name), c.words);
    }
  }
}
