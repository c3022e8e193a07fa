// Checking a whole archive as an archive tester does, beside the viewer's tolerant
// ExtractFile (which stays as it is): every block from the marker to the end of the file,
// every header CRC, the end of the archive, and, when asked, every entry's data through the
// reader's own decoder.
//
// Format notes on the header CRCs (the low 16 bits of the CRC-32 from the header's third
// byte on): the archive header's covers its 13 fixed bytes; an archive comment stored inside
// it is a comment block (0x75) with a CRC of its own over its 13 fixed bytes. An entry's
// covers the whole header, except that an entry with a comment (flag 0x0008) covers the
// fixed part and the name, and the comment block after the name carries its own CRC. A
// sub-block's (0x77) covers its header and its data. Every other block's covers its whole
// header. A well-formed archive ends with the end-of-archive block (0x7B) and nothing after
// it, or, in archives made without one, at the end of its last block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/reader_state.h"

struct CheckedItem {
  enum class Kind {
    Entry,     // an entry; problem says what is wrong with it, empty when nothing is
    SubBlock,  // a sub-block: not damage, but the viewer's reader stops at it
    Damage,    // damage of the archive's structure; problem says what and where
  };
  Kind kind;
  int64_t offset;        // where the block starts in the file
  std::string name;      // an entry's name
  EntryHeader header{};  // an entry's or a sub-block's fixed header
  std::string problem;
};

struct ArchiveCheck {
  bool solid = false;
  std::vector<CheckedItem> items;  // in the order of the file
  int entries = 0;
  int failed_entries = 0;
  int structural_damage = 0;
  bool Damaged() const { return failed_entries > 0 || structural_damage > 0; }
};

struct CheckOptions {
  bool decode_data = false;        // decode every entry and check its data CRC
  const char* password = nullptr;  // for enciphered entries
};

// Checks the archive at path. False, with *failure saying why, when it cannot be read at all
// (cannot be opened, is not a regular file, is no RAR archive); otherwise true, and *check
// holds every finding.
bool CheckArchive(const char* path, const CheckOptions& options, ArchiveCheck* check,
                  std::string* failure);
