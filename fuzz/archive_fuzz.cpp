// The archive reader on any bytes: the input is the archive, and the reader extracts its first
// entry and a fixed name, each without and with a password, and the first entry again with a
// look at its first bytes.
//
// Besides the sanitizers, the reader's promises are checked: a success hands over a block
// and at most the entry's unpacked size; a failure hands over nothing; a look that accepts
// the first bytes changes nothing, one that refuses them fails the extraction.
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

struct Extracted {
  int32_t ok = 0;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  ~Extracted() { std::free(block); }
};

// The first entry through ExtractFileChecked, with a check that accepts and with one that
// refuses, beside ExtractFile's result.
void CheckFirstBytesLook(const char* archive, const std::string& entry, const char* password) {
  Extracted plain, accepted, refused;
  plain.ok = ExtractFile(&plain.block, &plain.size, entry.c_str(), archive, password);
  uint32_t shown = 0;
  auto accept = [&shown](const uint8_t*, uint32_t size) {
    shown = size;
    return true;
  };
  accepted.ok = ExtractFileChecked(&accepted.block, &accepted.size, entry.c_str(), archive,
                                   password, 18, accept);
  if (accepted.ok != plain.ok || accepted.size != plain.size ||
      (plain.size > 0 && std::memcmp(accepted.block, plain.block, plain.size) != 0)) {
    FuzzFailure("a check that accepts changes the extraction");
  }
  if (accepted.ok && shown > accepted.size) FuzzFailure("the check was shown more than all");
  refused.ok = ExtractFileChecked(&refused.block, &refused.size, entry.c_str(), archive, password,
                                  18, [](const uint8_t*, uint32_t) { return false; });
  if (refused.ok || refused.block != nullptr || refused.size != 0) {
    FuzzFailure("a refused entry is handed over");
  }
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
  CheckFirstBytesLook(file.path(), first, nullptr);
  return 0;
}
