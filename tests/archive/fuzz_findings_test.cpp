// Inputs with which the fuzz targets in fuzz/ found faults, kept in tests/fixtures/fuzz/TARGET/
// and run here the way the target runs them, in the ordinary (and the sanitizer) build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "fuzz/writer_options.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/paths.h"

// The writer's round trip: the second byte says where the rest splits into two entries; the
// archive packed from them gives both back unchanged.
//   empty-piece-solid-audio.bin: a piece that added no whole byte to the packed data had its
//   empty block copied from a null pointer.
TEST(FuzzFindings, WriterRoundTrips) {
  for (const auto& file : std::filesystem::directory_iterator(FixturePath("fuzz/writer"))) {
    SCOPED_TRACE(file.path().filename().string());
    Bytes input = ReadFileBytes(file.path().string());
    ASSERT_GE(input.size(), 2u);
    rar_writer::ArchiveOptions options = WriterOptionsFrom(input[0]);
    std::vector<rar_writer::ArchiveEntry> entries = WriterEntriesFrom(input.data(), input.size());
    Bytes archive = rar_writer::BuildArchive(entries, options);
    const char* password = options.password.empty() ? nullptr : WriterFuzzPassword;
    for (const auto& entry : entries) {
      Extraction x = ExtractFrom(archive, entry.name, password, "fuzz-writer");
      EXPECT_TRUE(x.ok) << entry.name;
      EXPECT_EQ(x.data, entry.data) << entry.name;
    }
  }
}
