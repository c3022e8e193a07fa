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

// What is wrong at one place of an archive. The numbers a kind carries are named beside it
// (CheckedItem::value and CheckedItem::other).
enum class CheckProblem : uint8_t {
  None,
  // An entry's header.
  NameDoesNotFit,  // a name of value bytes does not fit in other header bytes
  HeaderCrc,       // the entry header's CRC does not match
  // An entry's data.
  DataCut,        // the file ends inside the data: value packed bytes, other left
  UnknownMethod,  // unpack version value is outside 13..20
  NoPassword,     // enciphered, and no password was given
  OldCipher,      // enciphered with the older cipher of version value
  WrongPassword,  // enciphered: a wrong password or damaged data
  Overrun,        // decoding ran past the entry's size
  DataShort,      // value of other bytes decoded
  DataCrc,        // the decoded bytes do not match the data CRC
  // The archive's structure.
  ArchiveHeaderType,      // the archive header's block type is value, not 0x73
  ArchiveHeaderSize,      // the archive header's size value is below 13
  ArchiveHeaderCut,       // the file ends inside the archive header: value bytes, other left
  ArchiveHeaderCrc,       // the archive header's CRC does not match
  ArchiveCommentDamaged,  // the archive comment's header is damaged
  BlockHeaderCut,         // the file ends inside a block header: value bytes left
  BlockHeaderImpossible,  // a block header of value bytes
  BlockHeaderTooSmall,    // a block of type value with a header of other bytes
  BlockHeaderSizedCut,    // the file ends inside a block header of value bytes, other left
  EndBlockCrc,            // the end-of-archive block's CRC does not match
  BytesAfterEnd,          // value bytes follow the end-of-archive block
  SubBlockCrc,            // a sub-block's CRC does not match
  BlockCrc,               // the CRC of a block of type value does not match
  UnknownBlock,           // a block of the unknown type value
  BlockDataCut,           // the file ends inside the data of a block of type value
};

struct CheckedItem {
  enum class Kind {
    Entry,     // an entry; problem says what is wrong with it, None when nothing is
    SubBlock,  // a sub-block: not damage, but the viewer's reader stops at it
    Damage,    // damage of the archive's structure; problem says what
  };
  Kind kind;
  int64_t offset;        // where the block starts in the file
  std::string name;      // an entry's name
  EntryHeader header{};  // an entry's or a sub-block's fixed header
  CheckProblem problem = CheckProblem::None;
  int64_t value = 0;  // the numbers the problem names
  int64_t other = 0;

  bool Ok() const { return problem == CheckProblem::None; }
};

// What is wrong, in a few words: "damaged header: its CRC does not match", "the file ends
// inside its data (5000 bytes, 1200 left)". Only for an item that is not Ok().
std::string DescribeCheckProblem(const CheckedItem& item);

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
// The same check on a reader of the caller's (the process-wide reader, which keeps its place
// in an archive between extractions, is then left alone).
bool CheckArchive(ReaderState& reader, const char* path, const CheckOptions& options,
                  ArchiveCheck* check, std::string* failure);
