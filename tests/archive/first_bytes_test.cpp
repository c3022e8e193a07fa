// A look at an entry's first bytes during its extraction (ExtractFileChecked): a check that
// accepts changes nothing, one that refuses stops the extraction before the rest of the entry
// is unpacked, and what the reader keeps for the next call stays sound either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/reader_messages.h"
#include "archive/resume_point.h"
#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"

namespace {

constexpr uint32_t Wanted = 18;  // a TGA header

// Text that the writer packs well; over 1 MiB, so that a packed entry flushes the window
// before its end.
Bytes Lines(const std::string& seed, size_t size) {
  Bytes data;
  for (size_t i = 0; data.size() < size; ++i) {
    std::string line = seed + " " + std::to_string(i * 7919 % 100003) + "\n";
    data.insert(data.end(), line.begin(), line.end());
  }
  data.resize(size);
  return data;
}

const std::vector<rar_writer::ArchiveEntry>& Entries() {
  static const std::vector<rar_writer::ArchiveEntry> entries = {
      {"before.txt", Lines("before", 20000)},
      {"big.txt", Lines("big", 1500000)},
      {"after.txt", Lines("before", 9000)},
      {"tiny", {1, 2, 3}}};
  return entries;
}

struct Variant {
  const char* what;
  rar_writer::Method method;
  bool solid;
  const char* password;
};

const Variant Variants[] = {
    {"packed, solid", rar_writer::Method::Normal, true, nullptr},
    {"packed", rar_writer::Method::Fast, false, nullptr},
    {"packed, solid, enciphered", rar_writer::Method::Normal, true, "secret"},
    {"stored", rar_writer::Method::Store, false, nullptr},
    {"stored, enciphered", rar_writer::Method::Store, false, "secret"},
};

std::string ArchiveFor(const Variant& v, int index) {
  rar_writer::ArchiveOptions options;
  options.method = v.method;
  options.solid = v.solid;
  options.password = v.password == nullptr ? "" : v.password;
  return WriteTempArchive(rar_writer::BuildArchive(Entries(), options),
                          "first-bytes-" + std::to_string(index));
}

// One checked extraction; `seen` gets the bytes the check was shown (empty when it never ran).
Extraction ExtractChecked(const std::string& path, const std::string& entry, const char* password,
                          bool accept, Bytes* seen, int* calls) {
  UseTestLog();
  *calls = 0;
  auto check = [&](const uint8_t* bytes, uint32_t size) {
    ++*calls;
    seen->assign(bytes, bytes + size);
    return accept;
  };
  Extraction result;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  result.ok =
      ExtractFileChecked(&block, &size, entry.c_str(), path.c_str(), password, Wanted, check) != 0;
  result.block_null = block == nullptr;
  if (block != nullptr) result.data.assign(block, block + size);
  std::free(block);
  result.messages = ExtractionMessages();
  return result;
}

// The check is shown the entry's first bytes, at least as many as it wants (all of a shorter
// entry), and of a packed entry over 1 MiB fewer than all.
void ExpectFirstBytes(const Bytes& seen, const Bytes& entry, const Variant& v) {
  ASSERT_LE(seen.size(), entry.size());
  EXPECT_GE(seen.size(), std::min<size_t>(Wanted, entry.size()));
  EXPECT_TRUE(std::equal(seen.begin(), seen.end(), entry.begin()));
  if (entry.size() > (1u << 20)) {
    EXPECT_LE(seen.size(), v.method == rar_writer::Method::Store ? 32u : (1u << 20));
  }
}

}  // namespace

// Calls in archive order, so that a solid archive's walks go on from kept points: a check
// that accepts gives ExtractFile's result, bytes and messages.
TEST(FirstBytesCheck, ACheckThatAcceptsChangesNothing) {
  int index = 0;
  for (const Variant& v : Variants) {
    SCOPED_TRACE(v.what);
    std::string path = ArchiveFor(v, index++);
    ReleaseResumePoints();
    std::vector<Extraction> plain;
    for (const auto& entry : Entries()) plain.push_back(ExtractPath(path, entry.name, v.password));
    ReleaseResumePoints();
    for (size_t i = 0; i < Entries().size(); ++i) {
      const auto& entry = Entries()[i];
      SCOPED_TRACE(entry.name);
      Bytes seen;
      int calls = 0;
      Extraction checked = ExtractChecked(path, entry.name, v.password, true, &seen, &calls);
      ASSERT_TRUE(plain[i].ok);
      EXPECT_EQ(plain[i].data, entry.data);
      EXPECT_TRUE(checked.ok);
      EXPECT_EQ(checked.data, plain[i].data);
      EXPECT_EQ(checked.messages, plain[i].messages);
      EXPECT_EQ(calls, 1);
      ExpectFirstBytes(seen, entry.data, v);
    }
  }
}

// A refusal fails the extraction with a line in the log, before the rest of the entry is
// unpacked (no CRC is checked); the entries after it, and it itself, extract as before.
TEST(FirstBytesCheck, ARefusalStopsTheExtractionAndLeavesTheReaderSound) {
  int index = 10;
  for (const Variant& v : Variants) {
    SCOPED_TRACE(v.what);
    std::string path = ArchiveFor(v, index++);
    ReleaseResumePoints();
    ASSERT_TRUE(ExtractPath(path, "before.txt", v.password).ok);
    Bytes seen;
    int calls = 0;
    Extraction refused = ExtractChecked(path, "big.txt", v.password, false, &seen, &calls);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.block_null);
    EXPECT_TRUE(refused.data.empty());
    EXPECT_EQ(calls, 1);
    ExpectFirstBytes(seen, Entries()[1].data, v);
    EXPECT_TRUE(refused.Said("Error - the first bytes of >big.txt< were refused!"));
    for (const std::string& m : refused.messages) EXPECT_EQ(m.find("CRC32"), std::string::npos);
    for (const char* name : {"after.txt", "big.txt", "tiny"}) {
      SCOPED_TRACE(name);
      Extraction next = ExtractPath(path, name, v.password);
      EXPECT_TRUE(next.ok);
      auto entry = std::find_if(Entries().begin(), Entries().end(),
                                [name](const auto& e) { return e.name == name; });
      EXPECT_EQ(next.data, entry->data);
    }
  }
  ReleaseResumePoints();
}

// A damaged packed entry whose data ends after a few bytes of the thirty it claims, the rest
// of which are zeros, so that the zero-filled block can pass the CRC: the check is shown what
// the entry gave, once, before the extraction can succeed, and a check that accepts leaves
// ExtractFile's result.
TEST(FirstBytesCheck, AnEntryThatEndsEarlyIsShownWhatItGave) {
  StreamWriter lz;
  lz.LzTables();
  lz.Literals("abc");
  Bytes claimed = ToBytes("abc");
  claimed.resize(30, 0);
  std::string path = WriteTempArchive(
      ArchiveBytes({EntryBlockBytes(EntrySpec("short.bin", lz.Finish(), claimed))}), "first-short");
  Extraction plain = ExtractPath(path, "short.bin");
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepts" : "refuses");
    Bytes seen;
    int calls = 0;
    Extraction checked = ExtractChecked(path, "short.bin", nullptr, accept, &seen, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(seen.size(), 3u);
    EXPECT_LT(seen.size(), Wanted);
    EXPECT_TRUE(std::equal(seen.begin(), seen.begin() + 3, claimed.begin()));
    EXPECT_EQ(checked.ok, accept && plain.ok);
    EXPECT_EQ(checked.data, accept ? plain.data : Bytes{});
  }
}
