// The writer and the reader together: the input bytes are packed into an archive and
// extracted again, and must come back unchanged.
//
// The first input byte chooses the archive: bits 0-1 the method (stored, fast, normal,
// best), bit 2 solid, bit 3 the audio mode allowed, bit 4 enciphered, bit 5 the alternative
// marker. The second byte says where the rest is split into two entries (its share of 255),
// so that a solid archive has an entry that continues the stream of another.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/writer/archive_writer.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"

namespace {

constexpr const char* Password = "fuzz";

rar_writer::ArchiveOptions OptionsFrom(uint8_t choice) {
  constexpr rar_writer::Method Methods[4] = {rar_writer::Method::Store, rar_writer::Method::Fast,
                                             rar_writer::Method::Normal, rar_writer::Method::Best};
  rar_writer::ArchiveOptions options;
  options.method = Methods[choice & 3];
  options.solid = (choice & 4) != 0;
  options.audio_auto = (choice & 8) != 0;
  if (choice & 16) options.password = Password;
  options.alternative_marker = (choice & 32) != 0;
  return options;
}

void CheckEntry(const MemoryFile& file, const rar_writer::ArchiveEntry& entry,
                const char* password) {
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!ExtractFile(&block, &size, entry.name.c_str(), file.path(), password))
    FuzzFailure("an entry of a written archive does not extract");
  bool same =
      size == entry.data.size() && (size == 0 || std::memcmp(block, entry.data.data(), size) == 0);
  std::free(block);
  if (!same) FuzzFailure("an entry came back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtractionLogPath("/nonexistent-folder/debug_unrar.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  rar_writer::ArchiveOptions options = OptionsFrom(data[0]);
  size_t rest = size - 2;
  size_t split = rest * data[1] / 255;
  std::vector<rar_writer::ArchiveEntry> entries = {
      {"one.bin", std::vector<uint8_t>(data + 2, data + 2 + split)},
      {"dir\\two.bin", std::vector<uint8_t>(data + 2 + split, data + size)},
  };
  static MemoryFile file;
  std::vector<uint8_t> archive = rar_writer::BuildArchive(entries, options);
  file.Fill(archive.data(), archive.size());
  const char* password = options.password.empty() ? nullptr : Password;
  for (const rar_writer::ArchiveEntry& entry : entries) CheckEntry(file, entry, password);
  return 0;
}
