// Writing a RAR 2.0 archive: marker, archive header, one entry header and its packed data per
// file, and the end-of-archive block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rar_writer {

enum class Method { Store, Fast, Normal, Best };

struct ArchiveOptions {
  Method method = Method::Normal;
  bool solid = false;
  bool audio_auto = true;
  std::string password;  // empty: not enciphered
  bool alternative_marker = false;
};

struct ArchiveEntry {
  std::string name;  // as stored, e.g. "pictures\\name.tga"
  std::vector<uint8_t> data;
};

// The whole archive as bytes. Entry names must be 1..259 bytes long and the data below
// 4 GiB; the caller checks (see CheckEntry).
std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                  const ArchiveOptions& options);

// Empty when the entry can be stored, else what is wrong with it.
std::string CheckEntry(const ArchiveEntry& entry);

}  // namespace rar_writer
