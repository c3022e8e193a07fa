// The archive reader on any bytes: the input is the archive, and the reader extracts its first
// entry and a fixed name, each without and with a password.
//
// Besides the sanitizers, the reader's promises are checked: a success hands over a block
// and at most the entry's unpacked size; a failure hands over nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/archive_scan.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"

namespace {

void CheckExtraction(const char* archive, const std::string& entry, const char* password,
                     uint32_t most) {
  uint8_t* block = reinterpret_cast<uint8_t*>(1);
  uint32_t size = 12345;
  int32_t ok = ExtractFile(&block, &size, entry.c_str(), archive, password);
  if (ok) {
    if (block == nullptr) FuzzFailure("success without a block");
    if (size > most) FuzzFailure("more bytes than the entry claims");
  } else if (block != nullptr || size != 0) {
    FuzzFailure("failure that hands over a block or a size");
  }
  std::free(block);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No log file: every message would open and close it.
  SetExtractionLogPath("/nonexistent-folder/debug_unrar.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Fill(data, size);

  ArchiveListing listing;
  std::string first = "first.bin";
  uint32_t most = UINT32_MAX;
  if (ListArchive(file.path(), &listing)) {
    for (const ListedBlock& block : listing.blocks) {
      if (block.block_type != 0x74) continue;
      first = block.name;
      most = block.header.unpacked_size;
      break;
    }
  }
  for (const char* password : {static_cast<const char*>(nullptr), "password"}) {
    CheckExtraction(file.path(), first, password, most);
    CheckExtraction(file.path(), "pictures\\picture.tga", password, UINT32_MAX);
  }
  return 0;
}
