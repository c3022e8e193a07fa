// Inputs with which the fuzz targets in fuzz/ found faults, kept in tests/fixtures/fuzz/TARGET/
// and run here the way the target runs them, in the ordinary (and the sanitizer) build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "tests/archive/reader_test_util.h"
#include "tests/support/paths.h"

namespace {

// As fuzz/writer_fuzz.cpp reads its input: bits 0-1 of the first byte the method, bit 2
// solid, bit 3 the audio mode allowed, bit 4 enciphered ("fuzz"), bit 5 the alternative
// marker.
rar_writer::ArchiveOptions OptionsFrom(uint8_t choice) {
  constexpr rar_writer::Method Methods[4] = {rar_writer::Method::Store, rar_writer::Method::Fast,
                                             rar_writer::Method::Normal, rar_writer::Method::Best};
  rar_writer::ArchiveOptions options;
  options.method = Methods[choice & 3];
  options.solid = (choice & 4) != 0;
  options.audio_auto = (choice & 8) != 0;
  if (choice & 16) options.password = "fuzz";
  options.alternative_marker = (choice & 32) != 0;
  return options;
}

}  // namespace

// The writer's round trip: the second byte says where the rest splits into two entries; the
// archive packed from them gives both back unchanged.
//   empty-piece-solid-audio.bin: a piece that added no whole byte to the packed data had its
//   empty block copied from a null pointer.
TEST(FuzzFindings, WriterRoundTrips) {
  for (const auto& file : std::filesystem::directory_iterator(FixturePath("fuzz/writer"))) {
    SCOPED_TRACE(file.path().filename().string());
    Bytes input = ReadFileBytes(file.path().string());
    ASSERT_GE(input.size(), 2u);
    rar_writer::ArchiveOptions options = OptionsFrom(input[0]);
    size_t rest = input.size() - 2;
    size_t split = rest * input[1] / 255;
    std::vector<rar_writer::ArchiveEntry> entries = {
        {"one.bin", Bytes(input.begin() + 2, input.begin() + 2 + split)},
        {"dir\\two.bin", Bytes(input.begin() + 2 + split, input.end())},
    };
    Bytes archive = rar_writer::BuildArchive(entries, options);
    const char* password = options.password.empty() ? nullptr : "fuzz";
    for (const auto& entry : entries) {
      Extraction x = ExtractFrom(archive, entry.name, password, "fuzz-writer");
      EXPECT_TRUE(x.ok) << entry.name;
      EXPECT_EQ(x.data, entry.data) << entry.name;
    }
  }
}
