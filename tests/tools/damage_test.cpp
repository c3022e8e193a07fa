// zyt test and zyt list against damaged archives: every cut, every flipped header field, the
// data, the end block and junk after it give status 1 with the damage named; sound archives
// (the real fixtures and the writer's own) give 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/archive_maker.h"
#include "tests/support/paths.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Where the blocks of an archive lie: marker 7 bytes, archive header, then blocks of
// header_size bytes (+ packed_size of data when flag 0x8000 is set).
struct Block {
  size_t start;
  size_t header_size;
  size_t data_size;
  uint8_t type;
  size_t DataStart() const { return start + header_size; }
  size_t End() const { return DataStart() + data_size; }
};

std::vector<Block> Blocks(const Bytes& archive) {
  std::vector<Block> blocks;
  size_t at = 7 + (archive[12] | archive[13] << 8);
  while (at + 7 <= archive.size()) {
    Block b{at, size_t(archive[at + 5] | archive[at + 6] << 8), 0, archive[at + 2]};
    if (archive[at + 4] & 0x80) {
      b.data_size = archive[at + 7] | archive[at + 8] << 8 | archive[at + 9] << 16 |
                    size_t(archive[at + 10]) << 24;
    }
    blocks.push_back(b);
    at = b.End();
  }
  return blocks;
}

Bytes Text(size_t size, unsigned seed) {
  Bytes bytes;
  const std::string words[] = {"zyt ", "pack ", "viewer ", "archive ", "music ", "picture "};
  for (unsigned i = 0; bytes.size() < size; ++i) {
    const std::string& w = words[(i * 7 + seed + i / 5) % 6];
    bytes.insert(bytes.end(), w.begin(), w.end());
  }
  bytes.resize(size);
  return bytes;
}

struct Outcome {
  int status;
  std::string output;  // stdout and stderr
};

Outcome RunZyt(const std::string& command, const std::string& archive) {
  Outcome o;
  o.status = RunCommand(ToolPath() + " " + command + " '" + archive + "' 2>&1", &o.output);
  return o;
}

// A damage made to a sound archive, and the words that must name it.
struct Damage {
  const char* what;
  std::function<void(Bytes&, const std::vector<Block>&)> make;
  const char* named;
};

void Flip(Bytes& bytes, size_t at) {
  bytes[at] ^= 0x5A;
}

// blocks[0..2] are the three entries, blocks[3] the end-of-archive block.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"cut inside the marker", [](Bytes& a, auto&) { a.resize(5); }, "not a RAR archive"},
      {"cut inside the archive header", [](Bytes& a, auto&) { a.resize(15); },
       "ends inside the archive header"},
      {"cut inside an entry's fixed header", [](Bytes& a, auto& b) { a.resize(b[1].start + 20); },
       "ends inside a block header"},
      {"cut inside an entry's name", [](Bytes& a, auto& b) { a.resize(b[1].start + 33); },
       "ends inside a block header"},
      {"cut between a header and its data", [](Bytes& a, auto& b) { a.resize(b[1].DataStart()); },
       "ends inside its data"},
      {"cut inside an entry's data",
       [](Bytes& a, auto& b) { a.resize(b[1].DataStart() + b[1].data_size / 2); },
       "ends inside its data"},
      {"cut one byte before the last data ends",
       [](Bytes& a, auto& b) { a.resize(b[2].End() - 1); }, "ends inside its data"},
      {"cut inside the end block", [](Bytes& a, auto& b) { a.resize(b[3].start + 3); },
       "ends inside a block header"},
      {"flipped marker", [](Bytes& a, auto&) { Flip(a, 2); }, "not a RAR archive"},
      {"archive header: header_crc", [](Bytes& a, auto&) { Flip(a, 7); }, "archive header's CRC"},
      {"archive header: block_type", [](Bytes& a, auto&) { Flip(a, 9); }, "block type"},
      {"archive header: flags", [](Bytes& a, auto&) { Flip(a, 10); }, "archive header's CRC"},
      {"archive header: header_size", [](Bytes& a, auto&) { Flip(a, 12); }, "damage"},
      {"archive header: reserved", [](Bytes& a, auto&) { Flip(a, 16); }, "archive header's CRC"},
      {"entry: header_crc", [](Bytes& a, auto& b) { Flip(a, b[1].start); }, "CRC does not match"},
      {"entry: block_type", [](Bytes& a, auto& b) { Flip(a, b[1].start + 2); }, "unknown type"},
      {"entry: flags", [](Bytes& a, auto& b) { Flip(a, b[1].start + 3); }, "CRC does not match"},
      {"entry: header_size", [](Bytes& a, auto& b) { Flip(a, b[1].start + 5); }, "damage"},
      {"entry: packed_size", [](Bytes& a, auto& b) { Flip(a, b[1].start + 7); }, "failed"},
      {"entry: unpacked_size", [](Bytes& a, auto& b) { Flip(a, b[1].start + 11); },
       "CRC does not match"},
      {"entry: host_os", [](Bytes& a, auto& b) { Flip(a, b[1].start + 15); }, "CRC does not match"},
      {"entry: data_crc", [](Bytes& a, auto& b) { Flip(a, b[1].start + 16); },
       "CRC does not match"},
      {"entry: mtime", [](Bytes& a, auto& b) { Flip(a, b[1].start + 20); }, "CRC does not match"},
      {"entry: unpack_version", [](Bytes& a, auto& b) { Flip(a, b[1].start + 24); },
       "CRC does not match"},
      {"entry: method", [](Bytes& a, auto& b) { Flip(a, b[1].start + 25); }, "CRC does not match"},
      {"entry: name_length", [](Bytes& a, auto& b) { Flip(a, b[1].start + 26); }, "header"},
      {"entry: attributes", [](Bytes& a, auto& b) { Flip(a, b[1].start + 28); },
       "CRC does not match"},
      {"entry: name", [](Bytes& a, auto& b) { Flip(a, b[1].start + 32); }, "CRC does not match"},
      {"entry: first data byte", [](Bytes& a, auto& b) { Flip(a, b[1].DataStart()); },
       "failed  dir\\b.txt: damaged data"},
      {"entry: middle data byte",
       [](Bytes& a, auto& b) { Flip(a, b[1].DataStart() + b[1].data_size / 2); },
       "failed  dir\\b.txt: damaged data"},
      {"end block: header_crc", [](Bytes& a, auto& b) { Flip(a, b[3].start); },
       "end-of-archive block's CRC"},
      {"end block: block_type", [](Bytes& a, auto& b) { Flip(a, b[3].start + 2); }, "unknown type"},
      {"end block: header_size", [](Bytes& a, auto& b) { Flip(a, b[3].start + 5); }, "damage"},
      {"junk after the end block",
       [](Bytes& a, auto&) {
         a.insert(a.end(), {'j', 'u', 'n', 'k'});
       },
       "4 bytes follow the end-of-archive block"},
      {"a zero block after the end", [](Bytes& a, auto&) { a.insert(a.end(), 40, 0); },
       "40 bytes follow"},
  };
  return damages;
}

// Each test runs in a process of its own, side by side with the others: each has its folder.
class ArchiveCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir(std::string("damage-") +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
    sound_ = dir_ + "/sound.rar";
    ASSERT_TRUE(CreateArchive(
        sound_, {{"a.txt", Text(3000, 1)}, {"dir\\b.txt", Text(9000, 2)}, {"c.txt", Text(2000, 3)}},
        "normal"));
  }
  std::string dir_;
  std::string sound_;
};

TEST_F(ArchiveCheckTest, SoundArchivesPass) {
  const std::string fixtures[] = {"Rar2.rar", "rar2-unix-owner.rar", "rar202-comment-nopsw.rar",
                                  "writer-audio.rar", "writer-solid.rar"};
  for (const std::string& fixture : fixtures) {
    SCOPED_TRACE(fixture);
    for (const char* command : {"test", "list"}) {
      Outcome o = RunZyt(command, FixturePath("rar/" + fixture));
      EXPECT_EQ(o.status, 0) << o.output;
      EXPECT_EQ(o.output.find("failed"), std::string::npos) << o.output;
    }
  }
  Outcome o = RunZyt("test", sound_);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("OK      dir\\b.txt\n"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find(": 3 entries OK\n"), std::string::npos) << o.output;
  EXPECT_EQ(RunZyt("test -p password", FixturePath("rar/rar202-comment-psw.rar")).status, 0);
}

// A complete archive without its end block is what the original archiver wrote: a clean end
// of the file at a block boundary passes.
TEST_F(ArchiveCheckTest, CleanEndWithoutTheEndBlockPasses) {
  Bytes archive = ReadFileBytes(sound_);
  std::vector<Block> blocks = Blocks(archive);
  ASSERT_EQ(blocks.size(), 4u);
  archive.resize(blocks[3].start);
  std::string path = dir_ + "/no-end.rar";
  ASSERT_TRUE(WriteFileBytes(path, archive));
  Outcome o = RunZyt("test", path);
  EXPECT_EQ(o.status, 0) << o.output;
}

TEST_F(ArchiveCheckTest, EveryDamageFailsTheTestAndIsNamed) {
  const Bytes sound = ReadFileBytes(sound_);
  const std::vector<Block> blocks = Blocks(sound);
  ASSERT_EQ(blocks.size(), 4u);
  ASSERT_EQ(blocks[3].type, 0x7B);
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    Bytes archive = sound;
    damage.make(archive, blocks);
    std::string path = dir_ + "/damaged.rar";
    ASSERT_TRUE(WriteFileBytes(path, archive));
    Outcome o = RunZyt("test", path);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find(damage.named), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("zyt: "), std::string::npos) << o.output;
  }
}

// list checks the structure and the headers (not the data): the same table without the data
// damages fails it too.
TEST_F(ArchiveCheckTest, ListFailsOnStructuralDamage) {
  const Bytes sound = ReadFileBytes(sound_);
  const std::vector<Block> blocks = Blocks(sound);
  for (const Damage& damage : Damages()) {
    if (std::string(damage.what).find("data byte") != std::string::npos) continue;
    SCOPED_TRACE(damage.what);
    Bytes archive = sound;
    damage.make(archive, blocks);
    std::string path = dir_ + "/damaged-list.rar";
    ASSERT_TRUE(WriteFileBytes(path, archive));
    EXPECT_EQ(RunZyt("list", path).status, 1);
  }
}

// In a solid archive damage to the first entry's data spoils the rest of the stream.
TEST_F(ArchiveCheckTest, SolidStreamDamageFailsTheEntries) {
  Bytes archive = ReadFileBytes(FixturePath("rar/writer-solid.rar"));
  std::vector<Block> blocks = Blocks(archive);
  Flip(archive, blocks[0].DataStart() + 100);
  std::string path = dir_ + "/solid.rar";
  ASSERT_TRUE(WriteFileBytes(path, archive));
  Outcome o = RunZyt("test", path);
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("failed  s1.txt"), std::string::npos) << o.output;
}

// Junk after the last entry of an archive made without an end block.
TEST_F(ArchiveCheckTest, JunkAfterTheLastEntry) {
  Bytes archive = ReadFileBytes(FixturePath("rar/Rar2.rar"));
  archive.insert(archive.end(), {'j', 'u', 'n', 'k'});
  std::string path = dir_ + "/junk.rar";
  ASSERT_TRUE(WriteFileBytes(path, archive));
  Outcome o = RunZyt("test", path);
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("at offset 60234"), std::string::npos) << o.output;
}

// A pipe cannot be walked back and forth: refused in words, status 1.
TEST_F(ArchiveCheckTest, PipeIsRefused) {
  std::string output;
  int status =
      RunCommand("cat '" + sound_ + "' | " + ToolPath() + " test /dev/stdin 2>&1", &output);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("not a regular file"), std::string::npos) << output;
}

// The viewer's reader stays tolerant: an entry with a damaged header CRC still extracts
// when its data is intact, although zyt test fails the archive.
TEST_F(ArchiveCheckTest, ExtractStaysAsTolerantAsTheViewer) {
  Bytes archive = ReadFileBytes(sound_);
  std::vector<Block> blocks = Blocks(archive);
  Flip(archive, blocks[1].start + 20);  // mtime
  std::string path = dir_ + "/tolerant.rar";
  ASSERT_TRUE(WriteFileBytes(path, archive));
  EXPECT_EQ(RunZyt("test", path).status, 1);
  std::string out;
  EXPECT_EQ(RunCommand(ToolPath() + " extract '" + path + "' dir/b.txt", &out), 0);
  EXPECT_EQ(Bytes(out.begin(), out.end()), Text(9000, 2));
}

}  // namespace
