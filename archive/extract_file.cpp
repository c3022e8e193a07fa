// ExtractFile: one named entry of an archive into a new memory block.
//
// Every call opens the archive and walks its blocks to the wanted entry. In a solid archive
// every entry before the wanted one is decoded too (its output discarded), so that the
// decoder holds the state the wanted entry was packed with. A walk goes on from where the
// last call on the same unchanged archive stopped when the wanted entry lies further on
// (resume_point.h); otherwise it starts from the first block with a new 1 MiB window.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "archive/archive_scan.h"
#include "archive/bit_input.h"
#include "archive/cipher.h"
#include "archive/crc32.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/first_bytes.h"
#include "archive/lz_decode.h"
#include "archive/output_block.h"
#include "archive/reader_state.h"
#include "archive/resume_point.h"

ReaderState Reader;

namespace {

// The check of ExtractFileChecked: how many first bytes it wants, the check itself until it
// has run, and whether it refused them.
struct FirstBytesLook {
  uint32_t count = 0;
  const FirstBytesCheck* check = nullptr;
  bool refused = false;
};

FirstBytesLook Look;

// Shows the check the bytes in the output block once there are as many as it wants, or, when
// the entry has ended, whatever it gave. False once the check has refused them.
bool LookAtFirstBytes(bool ended) {
  const ExtractionState& x = Reader.extraction;
  if (Look.check == nullptr) return !Look.refused;
  if (!ended && *x.size_output < std::min(Look.count, x.entry.unpacked_size)) return true;
  const FirstBytesCheck& check = *Look.check;
  Look.check = nullptr;
  if (check(x.output, *x.size_output)) return true;
  Look.refused = true;
  READER_LOG("Error - the first bytes of >%s< were refused!", x.wanted_name);
  return false;
}

// Copies a caller's string into its fixed field. A string longer than the field fails the
// call (a shortened name could name a different entry or file).
bool CopyArgument(char* field, const char* text, uint32_t limit, const char* what) {
  size_t length = std::strlen(text);
  if (length > limit) {
    READER_LOG("Error - %s longer than %u characters!", what, limit);
    return false;
  }
  std::memcpy(field, text, length + 1);
  return true;
}

bool CopyArguments(const char* entry_name, const char* archive_path, const char* password) {
  ExtractionState& x = Reader.extraction;
  x.password[0] = '\0';
  return CopyArgument(x.wanted_name, entry_name, MaxNameLength, "entry name") &&
         CopyArgument(x.archive_path, archive_path, MaxPathLength, "archive path") &&
         (password == nullptr || CopyArgument(x.password, password, MaxPathLength, "password"));
}

// A stored entry: its bytes as they are (deciphered when enciphered). With a check, the
// bytes it wants come first, in whole 16-byte cipher blocks so that the rest goes on with the
// cipher stream, and the rest only when it accepts them.
void CopyStoredEntry() {
  ExtractionState& x = Reader.extraction;
  uint32_t size = x.entry.unpacked_size;
  uint32_t first = Look.check == nullptr ? 0 : std::min((Look.count + 15) & ~15u, size);
  *x.size_output = ReadPackedBytes(x.output, first);
  if (*x.size_output < first || !FirstBytesAccepted()) return;
  *x.size_output += ReadPackedBytes(x.output + first, size - first);
}

// Whether the packed data can hold the bytes the entry claims: a stored entry holds at most
// its packed bytes, a packed one at most MaxExpansion bytes for each of them, counting only
// the packed bytes the file really holds. Checked before the output block is reserved, so
// that a few damaged header bytes cannot demand gigabytes. The file position is the entry's
// data.
bool ClaimFitsPackedData() {
  const EntryHeader& e = Reader.extraction.entry;
  uint64_t packed = e.packed_size;
  uint64_t present = static_cast<uint64_t>(ArchiveBytesLeft());
  if (present < packed) packed = present;
  uint64_t most = e.method == StoredMethod ? packed : packed * MaxExpansion;
  if (e.unpacked_size <= most) return true;
  READER_LOG("Error - entry claims %u Bytes, more than its %u packed Bytes can hold!",
             e.unpacked_size, static_cast<uint32_t>(packed));
  return false;
}

// The block for the wanted entry, also for an empty one.
bool AllocateOutput() {
  ExtractionState& x = Reader.extraction;
  uint32_t size = x.entry.unpacked_size;
  x.output = AllocateZeroedBlock(size);
  if (x.output == nullptr) {
    READER_LOG("can't allocate memory for the file decompression");
    return false;
  }
  x.output_capacity = size;
  *x.size_output = 0;
  return true;
}

// Decodes the entry just found: into the output block when it is the wanted one, into the
// window alone when it only leads up to the wanted one in a solid stream.
bool ProcessEntry() {
  ExtractionState& x = Reader.extraction;
  const EntryHeader& e = x.entry;
  if (e.unpack_version < 13 || e.unpack_version > 20) {
    READER_LOG("unknown compression method");
    return false;
  }
  x.cipher_version = 0;
  if (x.password[0] != '\0' && (e.flags & EntryEncipheredFlag)) {
    x.cipher_version = e.unpack_version;
    SetPasswordKeys(x.password);
  }
  x.packed_bytes_left = e.packed_size;
  x.bytes_left = e.unpacked_size;
  if (e.method == StoredMethod) {
    if (x.found) CopyStoredEntry();
  } else {
    Decompress(x.window);
  }
  // An entry that gave fewer bytes than the check wants is shown what it gave.
  if (x.found && !LookAtFirstBytes(true)) return false;
  if (x.found && ~Crc32Update(0xFFFFFFFFu, x.output, e.unpacked_size) != e.data_crc) {
    READER_LOG("CRC32 error - file couldn't be decompressed correctly!");
    return false;
  }
  return true;
}

bool ExtractFromArchive() {
  ExtractionState& x = Reader.extraction;
  x.found = false;
  x.archive = std::fopen(x.archive_path, "rb");
  if (x.archive == nullptr) {
    READER_LOG("Error opening file.");
    return false;
  }
  if (!CheckMarker()) {
    READER_LOG("Not a RAR file");
    return false;
  }
  if (!ResumeWalk()) {
    x.window = static_cast<uint8_t*>(std::calloc(WindowSize, 1));
    if (x.window == nullptr) {
      READER_LOG("Can't allocate memory for decompression!");
      return false;
    }
    // Skip what the archive header holds beyond its 13 bytes (an archive comment, ...).
    if (x.archive_header.header_size > 13)
      ArchiveSeek(ArchiveTell() + x.archive_header.header_size - 13);
  }
  bool solid = (x.archive_header.flags & ArchiveSolidFlag) != 0;

  if (NextFileHeader() <= 0) return false;
  for (;;) {
    if (x.last_block_type == SubBlock) {
      READER_LOG("Sorry, sub-headers not supported.");
      return false;
    }
    x.found = CompareEntryName(x.wanted_name, x.entry_name) == 0;
    NoteEntryReached();
    if (x.found && !(ClaimFitsPackedData() && AllocateOutput())) return false;
    if ((solid || x.found) && !ProcessEntry()) return false;
    ArchiveSeek(x.next_block);
    if (x.found) return true;
    if (NextFileHeader() <= 0) return false;
  }
}

int32_t Extract(uint8_t** block, uint32_t* size, const char* entry_name, const char* archive_path,
                const char* password) {
  if (TakeFirstLogCall()) OpenExtractionLog(ExtractionLogPath().c_str());
  ClearExtractionMessages();
  BuildCrcTable();

  ExtractionState& x = Reader.extraction;
  x.output = nullptr;
  x.output_capacity = 0;
  x.size_output = size;
  *size = 0;
  if (entry_name == nullptr) entry_name = "";
  if (archive_path == nullptr) archive_path = "";
  READER_LOG("Extracting >%s< from >%s< (password is >%s<)...", entry_name, archive_path,
             password == nullptr ? "(null)" : "(set)");

  bool ok = CopyArguments(entry_name, archive_path, password) && ExtractFromArchive();

  EndWalk(ok);  // keeps the window of a solid archive for the next call, or releases it
  std::memset(x.password, 0, sizeof x.password);
  if (x.archive != nullptr) std::fclose(x.archive);
  x.archive = nullptr;

  if (ok) {
    READER_LOG("Extracted %u Bytes.", *size);
  } else {
    std::free(x.output);
    x.output = nullptr;
    *size = 0;
    READER_LOG("Error - couldn't extract >%s< and allocated %u Bytes of unused memory!", entry_name,
               x.output_capacity);
  }
  *block = x.output;
  x.output = nullptr;
  return ok ? 1 : 0;
}

}  // namespace

bool FirstBytesAccepted() {
  return LookAtFirstBytes(false);
}

int32_t ExtractFile(uint8_t** block, uint32_t* size, const char* entry_name,
                    const char* archive_path, const char* password) {
  return Extract(block, size, entry_name, archive_path, password);
}

int32_t ExtractFileChecked(uint8_t** block, uint32_t* size, const char* entry_name,
                           const char* archive_path, const char* password, uint32_t count,
                           const FirstBytesCheck& check) {
  Look = {count, &check, false};
  int32_t result = Extract(block, size, entry_name, archive_path, password);
  Look = {};
  return result;
}
