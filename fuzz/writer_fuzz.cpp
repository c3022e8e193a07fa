// The writer and the reader together: the input bytes are packed into an archive and
// extracted again, and must come back unchanged.
//
// The input's first two bytes choose the archive's options and where the rest is split into
// two entries (fuzz/writer_options.h), so that a solid archive has an entry that continues
// the stream of another.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/writer/archive_writer.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "fuzz/writer_options.h"

namespace {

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
  rar_writer::ArchiveOptions options = WriterOptionsFrom(data[0]);
  std::vector<rar_writer::ArchiveEntry> entries = WriterEntriesFrom(data, size);
  static MemoryFile file;
  std::vector<uint8_t> archive = rar_writer::BuildArchive(entries, options);
  file.Fill(archive.data(), archive.size());
  const char* password = options.password.empty() ? nullptr : WriterFuzzPassword;
  for (const rar_writer::ArchiveEntry& entry : entries) CheckEntry(file, entry, password);
  return 0;
}
