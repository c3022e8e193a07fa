// Archives made for tests by the project's own writer (`zyt create`), from bytes in memory.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ArchiveEntry {
  std::string name;  // as stored, e.g. "pictures\\a.tga"
  std::vector<uint8_t> bytes;
};

// Writes the archive at archivePath holding the entries, packed with method ("store", "fast",
// "normal" or "best"). The entries' bytes pass through files beside the archive. False when
// the writer fails.
bool CreateArchive(const std::string& archivePath, const std::vector<ArchiveEntry>& entries,
                   const std::string& method = "store");
