// What an extraction came to, as a value: success, or the kind of failure with its details.
//
// The reader writes a line to the extraction log for every failure as well (the log is for
// people); code that needs to know why an extraction failed reads this value instead.
#pragma once

#include <cstdint>

enum class ReadError : uint8_t {
  None,
  EntryNameTooLong,    // the entry name given is longer than MaxNameLength
  ArchivePathTooLong,  // the archive path given is longer than MaxPathLength
  PasswordTooLong,     // the password given is longer than MaxPathLength
  CannotOpen,          // the archive cannot be opened; system_error says why
  NotRar,              // the file does not start with a RAR marker
  OldFormat,           // the file starts with the marker of the old format
  ArchiveHeaderCut,    // the marker is right, the file ends inside the archive header
  OutOfMemory,         // the window or the output block cannot be reserved
  NotFound,            // the walk reached the end of the archive (or of its readable part)
  SubBlockBefore,      // the walk stopped at a sub-block before reaching the entry
  UnknownMethod,       // the entry (or one before it in a solid stream) has an unknown version
  SizeClaim,           // the entry claims more bytes than its packed data can hold
  Overrun,             // decoding ran past the entry's size
  DataCrc,             // the decoded bytes do not match the entry's CRC-32
  FirstBytesRefused,   // the check of ExtractFileChecked refused the first bytes
};

struct ExtractionResult {
  ReadError error = ReadError::None;
  int system_error = 0;           // CannotOpen: the errno of the failed open
  uint32_t claimed_size = 0;      // SizeClaim: the unpacked size the entry claims
  uint32_t packed_present = 0;    // SizeClaim: the packed bytes the file really holds
  bool entry_enciphered = false;  // the wanted entry was found and carries the cipher flag
  // Found on the way, without ending the walk:
  bool header_damaged = false;  // an entry header's CRC did not match
  bool old_cipher = false;      // an enciphered entry of an older cipher was read as it is

  bool Ok() const { return error == ReadError::None; }
};

// Notes the failure that ends (or, for an overrun, spoils) the extraction. The first one
// noted stands: an overrun followed by the CRC mismatch it causes stays an overrun.
inline void NoteFailure(ExtractionResult& result, ReadError error) {
  if (result.error == ReadError::None) result.error = error;
}
