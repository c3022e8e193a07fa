// The reader's result as a value: every kind of failure it tells apart, with its details, and
// the log line that goes with it; and the reader's state as a value of its own, beside which
// the writer and a second reader run while an extraction is half-way.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_check.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/load_problems.h"
#include "archive/load_report.h"
#include "archive/reader_state.h"
#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/paths.h"

namespace {

// A failure made on purpose: the archive's bytes (or a path), what is asked for, and what
// the result and the log must say.
struct FailureCase {
  const char* what;
  Bytes archive;  // written to a file; empty: the path below is used as it is
  std::string path;
  std::string entry;
  const char* password;
  ReadError error;
  const char* logged;  // the log line of the failure
};

Bytes StoredEntry(const std::string& name, const Bytes& data, uint8_t version = 20,
                  uint16_t flags = 0x8000) {
  return EntryBlockBytes({name, data, data, 0x30, version, flags});
}

std::vector<FailureCase> FailureCases() {
  Bytes data = ToBytes("some bytes");
  Bytes bad_crc = StoredEntry("c.txt", data);
  bad_crc[bad_crc.size() - 1] ^= 1;  // the stored byte, not the header: the CRC of the data fails
  StreamWriter overrun;
  overrun.LzTables();
  overrun.Literal('A');
  overrun.Match(10, 1);
  Bytes marker = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
  Bytes cut_header = marker;
  cut_header.insert(cut_header.end(), {1, 2, 3, 4, 5});
  std::string long_text(300, 'n');
  Bytes claim = StoredEntry("big.txt", data);
  claim[13] = 0xFF;  // the high bytes of unpacked_size: far beyond the stored bytes
  claim[14] = 0xFF;
  return {
      {"no such file",
       {},
       "/nonexistent/archive.rar",
       "a.txt",
       nullptr,
       ReadError::CannotOpen,
       "Error opening file."},
      {"not an archive", ToBytes("just some text, no marker"), "", "a.txt", nullptr,
       ReadError::NotRar,
       "unknown archive type (only plain RAR supported (normal and solid archives), SFX and "
       "Volumes are NOT supported!)"},
      {"old format", ToBytes("RE~^ and more bytes after it"), "", "a.txt", nullptr,
       ReadError::OldFormat, "Attention: format as OLD detected! Can't handel archive!"},
      {"archive header cut", cut_header, "", "a.txt", nullptr, ReadError::ArchiveHeaderCut,
       "Not a RAR file"},
      {"entry name too long", ArchiveBytes({StoredEntry("a.txt", data)}), "", long_text, nullptr,
       ReadError::EntryNameTooLong, "Error - entry name longer than 259 characters!"},
      {"archive path too long",
       {},
       "/" + long_text,
       "a.txt",
       nullptr,
       ReadError::ArchivePathTooLong,
       "Error - archive path longer than 255 characters!"},
      {"password too long", ArchiveBytes({StoredEntry("a.txt", data)}), "", "a.txt",
       "ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp"
       "ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp"
       "ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp",
       ReadError::PasswordTooLong, "Error - password longer than 255 characters!"},
      {"not in the archive", ArchiveBytes({StoredEntry("a.txt", data)}), "", "b.txt", nullptr,
       ReadError::NotFound,
       "Error - couldn't extract >b.txt< and allocated 0 Bytes of unused memory!"},
      {"sub-block first",
       {},
       FixturePath("rar/rar2-unix-owner.rar"),
       "missing.txt",
       nullptr,
       ReadError::SubBlockBefore,
       "Sorry, sub-headers not supported."},
      {"unknown method", ArchiveBytes({StoredEntry("v.txt", data, 29)}), "", "v.txt", nullptr,
       ReadError::UnknownMethod, "unknown compression method"},
      {"size claim", ArchiveBytes({claim}), "", "big.txt", nullptr, ReadError::SizeClaim,
       "Error - entry claims 4294901770 Bytes, more than its 10 packed Bytes can hold!"},
      {"overrun", ArchiveBytes({EntryBlockBytes({"o.bin", overrun.Finish(), ToBytes("AAAAA")})}),
       "", "o.bin", nullptr, ReadError::Overrun, "Fatal! Buffer overrun during decompression!"},
      {"data CRC", ArchiveBytes({bad_crc}), "", "c.txt", nullptr, ReadError::DataCrc,
       "CRC32 error - file couldn't be decompressed correctly!"},
  };
}

bool Logged(const std::vector<std::string>& messages, const std::string& line) {
  for (const std::string& m : messages) {
    if (m == line) return true;
  }
  return false;
}

}  // namespace

TEST(ExtractionResult, EveryFailureHasItsKindAndItsLogLine) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.what);
    std::string path = c.archive.empty() ? c.path : WriteTempArchive(c.archive, "result");
    Extraction x = ExtractPath(path, c.entry, c.password);
    EXPECT_FALSE(x.ok);
    EXPECT_FALSE(x.result.Ok());
    EXPECT_EQ(x.result.error, c.error);
    EXPECT_TRUE(Logged(x.messages, c.logged)) << c.logged;
  }
}

// The details that go with a kind.
TEST(ExtractionResult, DetailsOfTheFailure) {
  Extraction open = ExtractPath("/nonexistent/archive.rar", "a.txt");
  EXPECT_EQ(open.result.system_error, ENOENT);
  EXPECT_EQ(ExtractionProblem(open.result),
            std::string("cannot open the archive: ") + std::strerror(ENOENT));

  Bytes data = ToBytes("some bytes");
  Bytes claim = StoredEntry("big.txt", data);
  claim[13] = 0x10;  // unpacked_size 0x0010000A
  Extraction big = ExtractFrom(ArchiveBytes({claim}), "big.txt");
  EXPECT_EQ(big.result.error, ReadError::SizeClaim);
  EXPECT_EQ(big.result.claimed_size, 0x0010000Au);
  EXPECT_EQ(big.result.packed_present, 10u);

  // Notes on the way do not fail the extraction, and the wanted entry's cipher flag is kept.
  EntrySpec broken("h.txt", data, data, 0x30);
  broken.break_header_crc = true;
  Extraction header = ExtractFrom(ArchiveBytes({EntryBlockBytes(broken)}), "h.txt");
  EXPECT_TRUE(header.ok);
  EXPECT_TRUE(header.result.Ok());
  EXPECT_TRUE(header.result.header_damaged);
  Extraction old =
      ExtractFrom(ArchiveBytes({StoredEntry("o.txt", data, 15, 0x8004)}), "o.txt", "pw");
  EXPECT_TRUE(old.ok);  // read as it is stored
  EXPECT_TRUE(old.result.old_cipher);
  EXPECT_TRUE(old.result.entry_enciphered);
}

// A check that refuses the first bytes ends the extraction with its own kind.
TEST(ExtractionResult, RefusedFirstBytes) {
  std::string path =
      WriteTempArchive(ArchiveBytes({StoredEntry("a.txt", ToBytes("abc"))}), "result-refused");
  FirstBytesCheck refuse = [](const uint8_t*, uint32_t) { return false; };
  uint8_t* block = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(ExtractFileChecked(&block, &size, "a.txt", path.c_str(), nullptr, 2, refuse), 0);
  EXPECT_EQ(LastExtractionResult().error, ReadError::FirstBytesRefused);
  EXPECT_EQ(block, nullptr);
}

namespace {

// Bytes that pack into several windows' worth of LZ data and pass the cipher.
Bytes WriterInput(size_t size, unsigned seed) {
  Bytes bytes(size);
  uint32_t state = seed;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    bytes[i] = static_cast<uint8_t>("abcdefgh"[(state >> 16) % 8] + (i % 4096 == 0));
  }
  return bytes;
}

// An enciphered solid archive of two entries, as the writer makes it.
Bytes SolidArchive(const Bytes& one, const Bytes& two, const std::string& password) {
  rar_writer::ArchiveOptions options;
  options.method = rar_writer::Method::Fast;
  options.solid = true;
  options.password = password;
  return rar_writer::BuildArchive({{"one.bin", one}, {"two.bin", two}}, options);
}

}  // namespace

// The writer keeps its cipher and checksums to itself, and a ReaderState of the caller's is
// its own: while an extraction through the process's reader is half-way (its check runs once
// the first window of the entry is decoded, with the rest still to come), a whole archive is
// written with a password and read back on a second state, and then the first extraction
// finishes with every byte right.
TEST(ReaderState, WriterAndSecondReaderRunWhileAReadIsHalfWay) {
  UseTestLog();
  std::string dir = MakeTempDir("result-half-way");
  Bytes first_one = WriterInput(300000, 1);
  Bytes first_two = WriterInput(1500000, 2);  // more than a window: flushed more than once
  std::string first_path = dir + "/first.rar";
  ASSERT_TRUE(WriteFileBytes(first_path, SolidArchive(first_one, first_two, "first")));

  Bytes second_one = WriterInput(70000, 3);
  Bytes second_two = WriterInput(90000, 4);
  std::string second_path = dir + "/second.rar";
  bool checked = false;
  FirstBytesCheck write_and_read = [&](const uint8_t* bytes, uint32_t size) {
    checked = true;
    EXPECT_GT(size, 0u);
    EXPECT_LT(size, first_two.size());  // the read is half-way
    EXPECT_EQ(std::memcmp(bytes, first_two.data(), size), 0);
    EXPECT_TRUE(WriteFileBytes(second_path, SolidArchive(second_one, second_two, "second")));
    auto reader = std::make_unique<ReaderState>();
    uint8_t* block = nullptr;
    uint32_t got = 0;
    ExtractionRequest request{"two.bin", second_path.c_str(), "second"};
    ExtractionResult result = ExtractEntry(*reader, request, &block, &got);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(Bytes(block, block + got), second_two);
    std::free(block);
    return true;
  };
  uint8_t* block = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(ExtractFileChecked(&block, &size, "two.bin", first_path.c_str(), "first", 1 << 16,
                               write_and_read),
            1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Bytes(block, block + size), first_two);
  std::free(block);
  EXPECT_TRUE(LastExtractionResult().Ok());
}

// What a run could not load, once per cause: a missing archive and a cut-short one are one
// line each, naming where and what and how many loads they spoiled; an entry damaged on its
// own beside them, and one that is not what its load takes, keep their own lines.
TEST(LoadProblems, OneLinePerCause) {
  UseTestLog();
  std::vector<rar_writer::ArchiveEntry> entries;
  for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
    entries.push_back({name, Bytes(1000, static_cast<uint8_t>(name[0]))});
  }
  rar_writer::ArchiveOptions stored;
  stored.method = rar_writer::Method::Store;
  Bytes archive = rar_writer::BuildArchive(entries, stored);
  // Each stored entry is a 32-byte header, its 5-byte name and its 1,000 bytes, after the
  // 7-byte marker and the 13-byte archive header.
  auto blockOf = [](size_t i) { return 20 + i * (32 + 5 + 1000); };
  archive[blockOf(1) + 37 + 500] ^= 0xFF;  // b's data
  archive.resize(blockOf(3) + 37 + 300);   // cut inside d's data
  const std::string path = WriteTempArchive(archive, "load-problems");
  const std::string missing = path + ".gone";

  std::vector<LoadRecord> records;
  auto load = [&records](const std::string& from, const char* name) {
    Extraction x = ExtractPath(from, name);
    records.push_back(x.ok ? LoadedRecord(from.c_str(), name)
                           : NotExtractedRecord(from.c_str(), name, x.result));
  };
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) load(path, name);
  load(missing, "f.bin");
  load(path, "d.bin");
  load(missing, "g.bin");
  load(path, "e.bin");
  records.push_back(NotTakenRecord(path.c_str(), "a.bin", "too short for a TGA header"));

  std::vector<std::pair<size_t, std::string>> lines;
  for (const LoadProblemLine& line : DescribeLoadProblems(records, "")) {
    lines.emplace_back(line.record, line.text);
  }
  const std::vector<std::pair<size_t, std::string>> expected = {
      {1, "\"b.bin\" in " + path + ": damaged: its CRC-32 does not match"},
      {3, missing + ": cannot open the archive: No such file or directory; 2 entries cannot be "
                    "loaded from it"},
      {4, path + ": damaged at offset " + std::to_string(blockOf(3)) +
              ": the file ends inside the data of \"d.bin\" (1000 bytes, 300 left); 2 entries "
              "cannot be loaded from it"},
      {7, "\"a.bin\" in " + path + ": too short for a TGA header"},
  };
  EXPECT_EQ(lines, expected);
}

// The archive check's findings as values: each damage is its kind with its numbers, and the
// words for a person come from them.
TEST(ArchiveCheckResult, EachDamageIsItsKindWithItsNumbers) {
  rar_writer::ArchiveOptions stored;
  stored.method = rar_writer::Method::Store;
  const Bytes whole =
      rar_writer::BuildArchive({{"a.bin", Bytes(1000, 'a')}, {"b.bin", Bytes(1000, 'b')}}, stored);
  const size_t second = 20 + 32 + 5 + 1000;  // where b.bin's block starts
  struct Case {
    const char* what;
    Bytes archive;
    CheckedItem::Kind kind;
    int64_t offset;
    CheckProblem problem;
    int64_t value;
    int64_t other;
    std::string words;
  };
  Bytes cut = whole;
  cut.resize(second + 37 + 300);
  Bytes name = whole;
  name[second + 32] ^= 0x01;
  Bytes type = whole;
  type[second + 2] = 0x99;
  Bytes junk = whole;
  junk.insert(junk.end(), 5, 0);
  const Case cases[] = {
      {"cut inside the data", cut, CheckedItem::Kind::Entry, static_cast<int64_t>(second),
       CheckProblem::DataCut, 1000, 300, "the file ends inside its data (1000 bytes, 300 left)"},
      {"a flipped name", name, CheckedItem::Kind::Entry, static_cast<int64_t>(second),
       CheckProblem::HeaderCrc, 0, 0, "damaged header: its CRC does not match"},
      {"an unknown block type", type, CheckedItem::Kind::Damage, static_cast<int64_t>(second),
       CheckProblem::UnknownBlock, 0x99, 0, "a block of unknown type 0x99"},
      {"junk after the end", junk, CheckedItem::Kind::Damage, static_cast<int64_t>(whole.size()),
       CheckProblem::BytesAfterEnd, 5, 0, "5 bytes follow the end-of-archive block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteTempArchive(c.archive, "check-result");
    ArchiveCheck check;
    std::string failure;
    ASSERT_TRUE(CheckArchive(path.c_str(), CheckOptions{}, &check, &failure)) << failure;
    std::vector<CheckedItem> found;
    for (const CheckedItem& item : check.items) {
      if (!item.Ok()) found.push_back(item);
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, c.kind);
    EXPECT_EQ(found[0].offset, c.offset);
    EXPECT_EQ(found[0].problem, c.problem);
    EXPECT_EQ(found[0].value, c.value);
    EXPECT_EQ(found[0].other, c.other);
    EXPECT_EQ(DescribeCheckProblem(found[0]), c.words);
  }
}
