// Walking an archive: the marker, the archive header and the chain of blocks.
//
// Format notes: an archive starts with a 7-byte marker, "Rar!" 0x1A 0x07 0x00 (or the
// alternative "Morvel!", read the same way; an old-format archive starts "RE~^" instead and
// is not read). The 13-byte archive header follows: header_crc (2), block_type 0x73 (1),
// flags (2, 0x0008 = solid), header_size (2) and 6 reserved bytes; header_size counts
// anything else it holds, such as an archive comment. Then blocks follow one after the
// other, each starting with header_crc (2), block_type (1), flags (2) and header_size (2).
// When flag 0x8000 is set, packed_size bytes of data follow the header, so the next block
// starts at block start + header_size (+ packed_size). An entry block (0x74) continues with
// packed_size (4), unpacked_size (4), host_os (1), data_crc (4), mtime (4),
// unpack_version (1), method (1, 0x30 = stored), name_length (2), attributes (4), and the
// name (8-bit, no terminator, either path separator); optional fields may follow the name
// (a comment, extended times, a salt) up to header_size, where the entry's data starts.
// header_crc of an entry is the low 16 bits of the CRC-32 of its header from offset 2.
// Sub-blocks (0x77) are not read: the scan stops at them. Other block types are skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/reader_state.h"

// Reads the marker and the archive header from x.archive. False when the file is no RAR
// archive: x.result says which kind (NotRar, OldFormat, or ArchiveHeaderCut when the marker
// is right but the header is cut short).
bool CheckMarker(ExtractionState& x);

// Reads a header image: kind 0x73 the 13-byte archive header, 0x74 the 32-byte fixed part of
// a block header (and starts its CRC). Returns the bytes the file delivered.
uint32_t ReadHeaderImage(ExtractionState& x, uint8_t kind);

// Scans forward to the next entry or sub-block. Returns the header bytes read (positive) at
// an entry, whose data then is the file position, or at a sub-block (last_block_type 0x77,
// position back at its start); 0 or less at the end of the archive or a damaged chain.
int NextFileHeader(ExtractionState& x);

// Compares two entry names with both path separators and '_' taken as one character and
// ASCII letters case-folded: 0 when equal, -1 when a sorts first, 1 otherwise.
int CompareEntryName(const char* a, const char* b);
// The name with both separators as '_' and ASCII letters in upper case: two names compare
// equal exactly when their folded forms are the same string.
std::string FoldedEntryName(const char* name);

// File position helpers over an archive file.
int64_t ArchiveTell(std::FILE* file);
bool ArchiveSeek(std::FILE* file, int64_t position);
// Bytes from the file position to the end of the file; the position stays where it was.
int64_t ArchiveBytesLeft(std::FILE* file);

// What `zyt list` shows: every block the scan finds.
struct ListedBlock {
  uint8_t block_type;  // 0x74 entry or 0x77 sub-block (where the scan stops)
  std::string name;
  EntryHeader header;
  bool header_crc_ok;
};

struct ArchiveListing {
  bool solid = false;
  std::vector<ListedBlock> blocks;
};

// Scans the archive at path without extracting. False when it cannot be opened or is not an
// archive (ExtractionMessages() then says why, and so does *result when given).
bool ListArchive(const char* path, ArchiveListing* listing, ExtractionResult* result = nullptr);
