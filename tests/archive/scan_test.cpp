// Finding entries: names, markers, the block chain, solid archives, and the caller's limits.
#include <gtest/gtest.h>

#include "archive/archive_scan.h"
#include "tests/archive/reader_test_util.h"

namespace {

// Three LZ entries of a solid archive; the later ones reach back into the earlier ones.
struct SolidArchive {
  Bytes archive;
  Bytes first, second, third;
};

SolidArchive MakeSolidArchive(bool trailing_table_change = false) {
  SolidArchive s;
  StreamWriter a;
  a.LzTables();
  a.Literals("solid stream, ");
  a.Match(12, 8);  // "stream, stre"
  s.first = ToBytes("solid stream, stream, stre");
  if (trailing_table_change) {
    a.Symbol(269);
    a.LzTables(true);
  }
  StreamWriter b;
  b.Literals("one ");
  b.Match(6, 30);  // "solid " from the first entry
  s.second = ToBytes("one solid ");
  StreamWriter c;
  c.Symbol(269);  // new tables at the start of the entry
  c.LzTables(true);
  c.Symbol(256);    // repeats the last match: 6 bytes from 30 back
  c.Match(10, 20);  // from the first and second entries
  c.Literals("!");
  Bytes all = s.first;
  all.insert(all.end(), s.second.begin(), s.second.end());
  s.third.assign(all.end() - 30, all.end() - 24);
  all.insert(all.end(), s.third.begin(), s.third.end());
  Bytes tail(all.end() - 20, all.end() - 10);
  s.third.insert(s.third.end(), tail.begin(), tail.end());
  s.third.push_back('!');
  s.archive = ArchiveBytes({EntryBlockBytes({"one.txt", a.Finish(), s.first}),
                            EntryBlockBytes({"two.txt", b.Finish(), s.second, 0x33, 20, 0x8010}),
                            EntryBlockBytes({"three.txt", c.Finish(), s.third, 0x33, 20, 0x8010})},
                           true);
  return s;
}

TEST(EntryNames, CompareEntryName) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"gfx/about_h.tga", "GFX\\ABOUT_H.TGA", 0},  // slash matches backslash, case folded
      {"gfx_about.tga", "gfx\\about.tga", 0},      // underscore matches a separator
      {"a/b", "a_b", 0},
      {"abc", "abd", -1},
      {"abd", "abc", 1},
      {"ab", "abc", -1},
      {"\xE9", "\xC9", 1},  // only ASCII letters fold; bytes compare unsigned
      {"z", "\x80", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareEntryName(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(Scan, NotFoundLeavesExactlyTwoLogEntries) {
  Extraction x = ExtractFrom(StoredArchive("a.txt", ToBytes("abc")), "b.txt");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.block_null);
  EXPECT_TRUE(x.data.empty());
  ASSERT_EQ(x.messages.size(), 2u);
  EXPECT_EQ(x.messages[0].rfind("Extracting >b.txt< from >", 0), 0u);
  EXPECT_NE(x.messages[0].find("archive.rar< (password is >(null)<)..."), std::string::npos);
  EXPECT_EQ(x.messages[1],
            "Error - couldn't extract >b.txt< and allocated 0 Bytes of unused memory!");
}

TEST(Scan, SolidArchiveThirdEntry) {
  SolidArchive s = MakeSolidArchive();
  for (auto [name, data] :
       {std::pair{"one.txt", s.first}, {"two.txt", s.second}, {"three.txt", s.third}}) {
    Extraction x = ExtractFrom(s.archive, name);
    ASSERT_TRUE(x.ok) << name;
    EXPECT_EQ(x.data, data) << name;
  }
  if (!HaveUnar()) GTEST_SKIP() << "unar not installed";
  std::string path = WriteTempArchive(s.archive, "solid-unar");
  auto files = UnarFiles(path);
  ASSERT_EQ(files.size(), 3u);
  for (auto& [name, data] : files) {
    EXPECT_EQ(data, name == "one.txt" ? s.first : name == "two.txt" ? s.second : s.third) << name;
  }
}

// A table change right behind an entry's last symbol serves the next entry of the stream.
TEST(Scan, TrailingTablesServeTheNextSolidEntry) {
  SolidArchive s = MakeSolidArchive(true);
  Extraction x = ExtractFrom(s.archive, "three.txt");
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, s.third);
}

TEST(Scan, EmptyEntries) {
  StreamWriter lz;
  lz.LzTables();
  Bytes archive = ArchiveBytes({EntryBlockBytes({"stored.txt", {}, {}, 0x30}),
                                EntryBlockBytes({"packed.txt", lz.Finish(), {}, 0x33})});
  for (const char* name : {"stored.txt", "packed.txt"}) {
    Extraction x = ExtractFrom(archive, name);
    EXPECT_TRUE(x.ok) << name;
    EXPECT_FALSE(x.block_null) << name;
    EXPECT_TRUE(x.data.empty()) << name;
    EXPECT_TRUE(x.Said("Extracted 0 Bytes.")) << name;
  }
}

// Damaged and unusual block chains. Each archive holds "wanted.txt" behind the block(s) given.
TEST(Scan, BlockChain) {
  Bytes data = ToBytes("wanted data");
  Bytes wanted = EntryBlockBytes({"wanted.txt", data, data, 0x30});
  struct Case {
    const char* what;
    std::vector<Bytes> before;
    bool found;
    bool wanted_after = true;
  } cases[] = {
      {"unknown block with data skipped",
       {RawBlockBytes(0x7A, 0x8000, 11, {5, 0, 0, 0, 1, 2, 3, 4, 5})},
       true},
      {"unknown block without data skipped", {RawBlockBytes(0x7B, 0x0000, 9, {0xAA, 0xBB})}, true},
      {"header_size below 7 ends the scan", {RawBlockBytes(0x7A, 0, 6, {0, 0, 0, 0})}, false},
      {"packed_size far past the end ends the scan",
       {RawBlockBytes(0x7A, 0x8000, 11, {0xF0, 0xFF, 0xFF, 0xFF})},
       false},
      {"entry header cut short", {RawBlockBytes(0x74, 0x8000, 40, {1, 2})}, false, false},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> blocks = c.before;
    if (c.wanted_after) blocks.push_back(wanted);
    Extraction x = ExtractFrom(ArchiveBytes(blocks), "wanted.txt");
    EXPECT_EQ(x.ok, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(x.data, data) << c.what;
    }
  }
}

TEST(Scan, MarkersAndArchiveHeader) {
  Bytes data = ToBytes("marker test");
  std::vector<Bytes> blocks = {EntryBlockBytes({"m.txt", data, data, 0x30})};
  Bytes comment = ToBytes("an archive comment inside the archive header");
  for (bool alt : {false, true}) {
    Extraction x = ExtractFrom(ArchiveBytes(blocks, false, alt, comment), "m.txt");
    ASSERT_TRUE(x.ok) << alt;
    EXPECT_EQ(x.data, data);
  }
  Bytes old = ArchiveBytes(blocks);
  old[0] = 0x52, old[1] = 0x45, old[2] = 0x7E, old[3] = 0x5E;
  Extraction x = ExtractFrom(old, "m.txt");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Attention: format as OLD detected! Can't handel archive!"));
  EXPECT_TRUE(x.Said("Not a RAR file"));
  x = ExtractFrom(ToBytes("PK\x03\x04 not an archive of ours"), "m.txt");
  EXPECT_TRUE(
      x.Said("unknown archive type (only plain RAR supported (normal and solid archives), SFX and "
             "Volumes are NOT supported!)"));
  x = ExtractFrom(ToBytes("Rar!\x1A\x07"), "m.txt");  // marker cut short
  EXPECT_TRUE(x.Said("Not a RAR file"));
  x = ExtractPath("/nonexistent/archive.rar", "m.txt");
  EXPECT_TRUE(x.Said("Error opening file."));
}

// Extra header fields after the name: the data starts at block start + header_size.
TEST(Scan, DataStartsAtTheEndOfTheHeader) {
  Bytes data = ToBytes("data after extended fields");
  EntrySpec e{"ext.txt", data, data, 0x30};
  e.after_name = {0x00, 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // like extended times and a salt
  Extraction x = ExtractFrom(ArchiveBytes({EntryBlockBytes(e)}), "ext.txt");
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, data);
  EXPECT_FALSE(x.Said("file header broken"));
}

TEST(Scan, BrokenHeaderCrcIsAWarning) {
  Bytes data = ToBytes("still fine");
  EntrySpec e{"h.txt", data, data, 0x30};
  e.break_header_crc = true;
  Extraction x = ExtractFrom(ArchiveBytes({EntryBlockBytes(e)}), "h.txt");
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, data);
  EXPECT_TRUE(x.Said("file header broken"));
}

TEST(Scan, UnknownCompressionVersion) {
  Bytes data = ToBytes("v");
  for (uint8_t version : {12, 21, 29}) {
    Extraction x =
        ExtractFrom(ArchiveBytes({EntryBlockBytes({"v.txt", data, data, 0x30, version})}), "v.txt");
    EXPECT_FALSE(x.ok);
    EXPECT_TRUE(x.Said("unknown compression method"));
  }
}

// Names, paths and passwords beyond the limits fail with a message; nothing is cut.
TEST(Scan, LengthsBeyondTheLimits) {
  std::string long_name(259, 'n');
  Bytes data = ToBytes("long");
  Bytes archive = ArchiveBytes({EntryBlockBytes({long_name, data, data, 0x30})});
  EXPECT_TRUE(ExtractFrom(archive, long_name).ok);

  Extraction x = ExtractFrom(archive, long_name + "n");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Error - entry name longer than 259 characters!"));
  x = ExtractPath("/tmp/" + std::string(251, 'p'), "a.txt");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Error - archive path longer than 255 characters!"));
  x = ExtractFrom(archive, long_name, std::string(256, 'w').c_str());
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Error - password longer than 255 characters!"));
}

// A name stored with more than 259 bytes is compared by its first 259; its data still
// starts at the end of its header.
TEST(Scan, StoredNameLongerThanTheLimit) {
  std::string name(300, 'x');
  Bytes data = ToBytes("long stored name");
  Extraction x =
      ExtractFrom(ArchiveBytes({EntryBlockBytes({name, data, data, 0x30})}), name.substr(0, 259));
  ASSERT_TRUE(x.ok);
  EXPECT_EQ(x.data, data);
}

}  // namespace
