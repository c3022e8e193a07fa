// ExtractFile: one named entry of an archive into a new memory block.
//
// Every call opens the archive and walks its blocks to the wanted entry. In a solid archive
// every entry before the wanted one is decoded too (its output discarded), so that the
// decoder holds the state the wanted entry was packed with. A walk goes on from where the
// last call on the same unchanged archive stopped when the wanted entry lies further on
// (resume_point.h); otherwise it starts from the first block with a new 1 MiB window.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "archive/archive_scan.h"
#include "archive/bit_input.h"
#include "archive/cipher.h"
#include "archive/crc32.h"
#include "archive/extract.h"
#include "archive/extract_ahead.h"
#include "archive/extraction_log.h"
#include "archive/first_bytes.h"
#include "archive/lz_decode.h"
#include "archive/output_block.h"
#include "archive/reader_messages.h"
#include "archive/reader_state.h"
#include "archive/resume_point.h"

ReaderState& ProcessReader() {
  static ReaderState reader{};
  return reader;
}

namespace {

// Shows the check the bytes in the output block once there are as many as it wants, or, when
// the entry has ended, whatever it gave. False once the check has refused them.
bool LookAtFirstBytes(ExtractionState& x, bool ended) {
  FirstBytesLook& look = x.look;
  if (look.check == nullptr) return !look.refused;
  if (!ended && *x.size_output < std::min(look.count, x.entry.unpacked_size)) return true;
  const FirstBytesCheck& check = *look.check;
  look.check = nullptr;
  if (check(x.output, *x.size_output)) return true;
  look.refused = true;
  READER_LOG("Error - the first bytes of >%s< were refused!", x.wanted_name);
  NoteFailure(x.result, ReadError::FirstBytesRefused);
  return false;
}

// Copies a caller's string into its fixed field. A string longer than the field fails the
// call (a shortened name could name a different entry or file).
bool CopyArgument(ExtractionState& x, char* field, const char* text, uint32_t limit,
                  const char* what, ReadError too_long) {
  size_t length = std::strlen(text);
  if (length > limit) {
    READER_LOG("Error - %s longer than %u characters!", what, limit);
    NoteFailure(x.result, too_long);
    return false;
  }
  std::memcpy(field, text, length + 1);
  return true;
}

bool CopyArguments(ExtractionState& x, const ExtractionRequest& request) {
  x.password[0] = '\0';
  return CopyArgument(x, x.wanted_name, request.entry_name, MaxNameLength, "entry name",
                      ReadError::EntryNameTooLong) &&
         CopyArgument(x, x.archive_path, request.archive_path, MaxPathLength, "archive path",
                      ReadError::ArchivePathTooLong) &&
         (request.password == nullptr ||
          CopyArgument(x, x.password, request.password, MaxPathLength, "password",
                       ReadError::PasswordTooLong));
}

// A stored entry: its bytes as they are (deciphered when enciphered). With a check, the
// bytes it wants come first, in whole 16-byte cipher blocks so that the rest goes on with the
// cipher stream, and the rest only when it accepts them.
void CopyStoredEntry(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  uint32_t size = x.entry.unpacked_size;
  uint32_t first = x.look.check == nullptr ? 0 : std::min((x.look.count + 15) & ~15u, size);
  *x.size_output = ReadPackedBytes(reader, x.output, first);
  if (*x.size_output < first || !FirstBytesAccepted(reader)) return;
  *x.size_output += ReadPackedBytes(reader, x.output + first, size - first);
}

// Whether the packed data can hold the bytes the entry claims: a stored entry holds at most
// its packed bytes, a packed one at most MaxExpansion bytes for each of them, counting only
// the packed bytes the file really holds. Checked before the output block is reserved, so
// that a few damaged header bytes cannot demand gigabytes. The file position is the entry's
// data.
bool ClaimFitsPackedData(ExtractionState& x) {
  const EntryHeader& e = x.entry;
  uint64_t packed = e.packed_size;
  uint64_t present = static_cast<uint64_t>(ArchiveBytesLeft(x.archive));
  if (present < packed) packed = present;
  uint64_t most = e.method == StoredMethod ? packed : packed * MaxExpansion;
  if (e.unpacked_size <= most) return true;
  READER_LOG("Error - entry claims %u Bytes, more than its %u packed Bytes can hold!",
             e.unpacked_size, static_cast<uint32_t>(packed));
  NoteFailure(x.result, ReadError::SizeClaim);
  x.result.claimed_size = e.unpacked_size;
  x.result.packed_present = static_cast<uint32_t>(packed);
  return false;
}

// The block for the wanted entry, also for an empty one.
bool AllocateOutput(ExtractionState& x) {
  uint32_t size = x.entry.unpacked_size;
  x.output = AllocateZeroedBlock(size);
  if (x.output == nullptr) {
    READER_LOG("can't allocate memory for the file decompression");
    NoteFailure(x.result, ReadError::OutOfMemory);
    return false;
  }
  x.output_capacity = size;
  *x.size_output = 0;
  return true;
}

// Decodes the entry just found: into the output block when it is the wanted one, into the
// window alone when it only leads up to the wanted one in a solid stream.
bool ProcessEntry(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  const EntryHeader& e = x.entry;
  if (e.unpack_version < 13 || e.unpack_version > 20) {
    READER_LOG("unknown compression method");
    NoteFailure(x.result, ReadError::UnknownMethod);
    return false;
  }
  x.cipher_version = 0;
  if (x.password[0] != '\0' && (e.flags & EntryEncipheredFlag)) {
    x.cipher_version = e.unpack_version;
    SetPasswordKeys(reader.cipher, x.password);
  }
  x.packed_bytes_left = e.packed_size;
  x.bytes_left = e.unpacked_size;
  if (e.method == StoredMethod) {
    if (x.found) CopyStoredEntry(reader);
  } else {
    Decompress(reader, x.window);
  }
  // An entry that gave fewer bytes than the check wants is shown what it gave.
  if (x.found && !LookAtFirstBytes(x, true)) return false;
  if (x.found && ~Crc32Update(0xFFFFFFFFu, x.output, e.unpacked_size) != e.data_crc) {
    READER_LOG("CRC32 error - file couldn't be decompressed correctly!");
    NoteFailure(x.result, ReadError::DataCrc);
    return false;
  }
  return true;
}

// The walk has ended without reaching the wanted entry: the end of the archive, or a chain
// of blocks that breaks off.
bool NotFound(ExtractionState& x) {
  NoteFailure(x.result, ReadError::NotFound);
  return false;
}

bool ExtractFromArchive(ReaderState& reader) {
  ExtractionState& x = reader.extraction;
  x.found = false;
  x.archive = std::fopen(x.archive_path, "rb");
  if (x.archive == nullptr) {
    x.result.system_error = errno;
    READER_LOG("Error opening file.");
    NoteFailure(x.result, ReadError::CannotOpen);
    return false;
  }
  if (!CheckMarker(x)) {
    READER_LOG("Not a RAR file");
    return false;
  }
  if (!ResumeWalk(reader)) {
    x.window = static_cast<uint8_t*>(std::calloc(WindowSize, 1));
    if (x.window == nullptr) {
      READER_LOG("Can't allocate memory for decompression!");
      NoteFailure(x.result, ReadError::OutOfMemory);
      return false;
    }
    // Skip what the archive header holds beyond its 13 bytes (an archive comment, ...).
    if (x.archive_header.header_size > 13)
      ArchiveSeek(x.archive, ArchiveTell(x.archive) + x.archive_header.header_size - 13);
  }
  bool solid = (x.archive_header.flags & ArchiveSolidFlag) != 0;

  if (NextFileHeader(x) <= 0) return NotFound(x);
  for (;;) {
    if (x.last_block_type == SubBlockType) {
      READER_LOG("Sorry, sub-headers not supported.");
      NoteFailure(x.result, ReadError::SubBlockBefore);
      return false;
    }
    x.found = CompareEntryName(x.wanted_name, x.entry_name) == 0;
    if (x.found) x.result.entry_enciphered = (x.entry.flags & EntryEncipheredFlag) != 0;
    NoteEntryReached(reader);
    if (x.found && !(ClaimFitsPackedData(x) && AllocateOutput(x))) return false;
    if ((solid || x.found) && !ProcessEntry(reader)) return false;
    ArchiveSeek(x.archive, x.next_block);
    if (x.found) return true;
    if (NextFileHeader(x) <= 0) return NotFound(x);
  }
}

}  // namespace

ExtractionResult ExtractEntry(ReaderState& reader, const ExtractionRequest& request,
                              uint8_t** block, uint32_t* size) {
  if (TakeFirstLogCall()) OpenExtractionLog(ExtractionLogPath().c_str());
  MessageScope messages(reader.messages);
  ClearExtractionMessages();

  ExtractionState& x = reader.extraction;
  x.result = ExtractionResult{};
  x.look = FirstBytesLook{request.first_bytes, request.check, false};
  x.output = nullptr;
  x.output_capacity = 0;
  x.size_output = size;
  *size = 0;
  ExtractionRequest r = request;
  if (r.entry_name == nullptr) r.entry_name = "";
  if (r.archive_path == nullptr) r.archive_path = "";
  READER_LOG("Extracting >%s< from >%s< (password is >%s<)...", r.entry_name, r.archive_path,
             r.password == nullptr ? "(null)" : "(set)");

  bool ok = CopyArguments(x, r) && ExtractFromArchive(reader);
  // An overrun whose block still matched the entry's CRC-32 gave the entry: it stands.
  if (ok) x.result.error = ReadError::None;

  EndWalk(reader, ok);  // keeps the window of a solid archive for the next call, or releases it
  std::memset(x.password, 0, sizeof x.password);
  if (x.archive != nullptr) std::fclose(x.archive);
  x.archive = nullptr;

  if (ok) {
    READER_LOG("Extracted %u Bytes.", *size);
  } else {
    std::free(x.output);
    x.output = nullptr;
    *size = 0;
    READER_LOG("Error - couldn't extract >%s< and allocated %u Bytes of unused memory!",
               r.entry_name, x.output_capacity);
  }
  *block = x.output;
  x.output = nullptr;
  x.look = FirstBytesLook{};
  return x.result;
}

bool FirstBytesAccepted(ReaderState& reader) {
  return LookAtFirstBytes(reader.extraction, false);
}

int32_t ExtractFile(uint8_t** block, uint32_t* size, const char* entry_name,
                    const char* archive_path, const char* password) {
  int32_t ok = 0;
  if (TakeExtractedAhead(entry_name, archive_path, password, 0, nullptr, block, size, &ok)) {
    return ok;
  }
  return ExtractEntry(ProcessReader(), {entry_name, archive_path, password}, block, size).Ok();
}

int32_t ExtractFileChecked(uint8_t** block, uint32_t* size, const char* entry_name,
                           const char* archive_path, const char* password, uint32_t count,
                           const FirstBytesCheck& check) {
  int32_t ok = 0;
  if (TakeExtractedAhead(entry_name, archive_path, password, count, &check, block, size, &ok)) {
    return ok;
  }
  return ExtractEntry(ProcessReader(), {entry_name, archive_path, password, count, &check}, block,
                      size)
      .Ok();
}

const ExtractionResult& LastExtractionResult() {
  return ProcessReader().extraction.result;
}
