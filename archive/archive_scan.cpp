/*
 * Reads RAR headers and follows the chain of blocks by file position. CheckMarker must come first,
 * as it consumes the marker and the fixed archive header; NextFileHeader then parses blocks
 * through ReadHeaderImage and, for an entry, ReadEntryName. They share the ExtractionState, where
 * block_start and next_block mark the current link of the chain. NextFileHeader stops at an
 * entry's data, so its caller has to seek to next_block before calling it again, as ListArchive
 * does. The name functions share one folding rule, so they agree on which names are equal.
 */
#include "archive/archive_scan.h"

#include <cerrno>
#include <cstring>

#include "archive/crc32.h"
#include "archive/reader_messages.h"

namespace {

constexpr uint8_t RarMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t AlternativeMarker[7] = {'M', 'o', 'r', 'v', 'e', 'l', '!'};
constexpr uint8_t OldFormatMarker[4] = {0x52, 0x45, 0x7E, 0x5E};

constexpr uint32_t ArchiveHeaderSize = 13;
constexpr uint32_t EntryHeaderSize = 32;

uint16_t Read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p) {
  // Each byte is widened before the shift, so a top byte of 0x80 or more does not reach the sign
  // bit of an int. The bytes 78 56 34 12 give 0x12345678.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t ReadArchive(ExtractionState& x, uint8_t* buffer, uint32_t n) {
  return static_cast<uint32_t>(std::fread(buffer, 1, n, x.archive));
}

// Folds the characters a name comparison treats alike.
uint8_t FoldNameChar(uint8_t c) {
  // With these folds "dir/a_b" and "DIR\A_B" are the same name. Bytes outside ASCII stay as they
  // are.
  if (c == '\\' || c == '/') return '_';
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  return c;
}

// Reads the name of the entry whose fixed header was just read, continues the header CRC over
// it and moves to the entry's data at the end of the header. False when the name is cut
// short by the end of the file or lies beyond header_size.
bool ReadEntryName(ExtractionState& x) {
  // A longer name is cut to what is kept, and entry_name needs room for one more byte, the
  // terminator.
  uint32_t length = x.entry.name_length > MaxNameLength ? MaxNameLength : x.entry.name_length;
  uint8_t* name = reinterpret_cast<uint8_t*>(x.entry_name);
  if (ReadArchive(x, name, length) != length) return false;
  x.entry_name[length] = '\0';
  x.header_crc = Crc32Update(x.header_crc, name, length);
  x.header_crc_ok = (~x.header_crc & 0xFFFF) == x.entry.header_crc;
  // A mismatch is only recorded; the scan goes on and leaves it to the caller to judge.
  if (!x.header_crc_ok) {
    READER_LOG("file header broken");
    x.result.header_damaged = true;
  }
  // The entry's data begins where its header ends, after whatever follows the name.
  if (x.entry.header_size < EntryHeaderSize + x.entry.name_length) return false;
  // Seeks from block_start rather than reading on, which skips optional fields after the name. A
  // block at 20 with a 50-byte header has its data at 70.
  return ArchiveSeek(x.archive, x.block_start + x.entry.header_size);
}

}  // namespace

int64_t ArchiveTell(std::FILE* file) {
#ifdef _WIN32
  // A plain ftell returns a long, which has 32 bits on Windows and cannot express positions past 2
  // GiB.
  return _ftelli64(file);
#else
  return ftello(file);
#endif
}

bool ArchiveSeek(std::FILE* file, int64_t position) {
#ifdef _WIN32
  return _fseeki64(file, position, SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

int64_t ArchiveBytesLeft(std::FILE* file) {
  int64_t here = ArchiveTell(file);
  // A position that cannot be told, or a failed seek, counts as nothing left.
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  int64_t end = ArchiveTell(file);
  ArchiveSeek(file, here);
  return end > here ? end - here : 0;
}

bool CheckMarker(ExtractionState& x) {
  uint8_t marker[7];
  if (ReadArchive(x, marker, 7) != 7) {
    NoteFailure(x.result, ReadError::NotRar);
    return false;
  }
  if (std::memcmp(marker, RarMarker, 7) == 0 || std::memcmp(marker, AlternativeMarker, 7) == 0) {
    // Only the length is tested here, so a wrong block type or CRC passes. On success the file
    // stands at 7 + 13 = 20, just after the fixed header.
    if (ReadHeaderImage(x, ArchiveBlock) == ArchiveHeaderSize) return true;
    NoteFailure(x.result, ReadError::ArchiveHeaderCut);
    return false;
  }
  if (std::memcmp(marker, OldFormatMarker, 4) == 0) {
    READER_LOG("Attention: format as OLD detected! Can't handel archive!");
    NoteFailure(x.result, ReadError::OldFormat);
  } else {
    NoteFailure(x.result, ReadError::NotRar);
    READER_LOG(
        "unknown archive type (only plain RAR supported (normal and solid archives), SFX and "
        "Volumes are NOT supported!)");
  }
  return false;
}

uint32_t ReadHeaderImage(ExtractionState& x, uint8_t kind) {
  // Starts as zeros, so fields beyond the end of the file read as 0; callers need the returned
  // count to notice a cut.
  uint8_t image[EntryHeaderSize] = {};
  if (kind == ArchiveBlock) {
    uint32_t n = ReadArchive(x, image, ArchiveHeaderSize);
    x.archive_header = ArchiveHeader{Read16(image), image[2], Read16(image + 3), Read16(image + 5)};
    return n;
  }
  uint32_t n = ReadArchive(x, image, EntryHeaderSize);
  EntryHeader& e = x.entry;
  e.header_crc = Read16(image);
  e.block_type = image[2];
  e.flags = Read16(image + 3);
  e.header_size = Read16(image + 5);
  e.packed_size = Read32(image + 7);
  e.unpacked_size = Read32(image + 11);
  e.host_os = image[15];
  e.data_crc = Read32(image + 16);
  e.mtime = Read32(image + 20);
  e.unpack_version = image[24];
  e.method = image[25];
  e.name_length = Read16(image + 26);
  e.attributes = Read32(image + 28);
  // Starts after the CRC field itself and covers 30 bytes. It is left without the final inversion
  // so that ReadEntryName can continue it over the name.
  x.header_crc = Crc32Update(0xFFFFFFFFu, image + 2, EntryHeaderSize - 2);
  return n;
}

int NextFileHeader(ExtractionState& x) {
  // Kept because the loop parses each block into x.entry; at a sub-block or the end of the file
  // the last entry is put back.
  EntryHeader saved = x.entry;
  uint32_t n;
  for (;;) {
    x.block_start = ArchiveTell(x.archive);
    n = ReadHeaderImage(x, EntryBlock);
    if (n == 0) break;
    // No header is shorter than its 7 common bytes, so a smaller size means the chain is broken.
    if (x.entry.header_size < 7) return 0;
    x.next_block = x.block_start + x.entry.header_size;
    if (x.entry.flags & LongBlockFlag) x.next_block += x.entry.packed_size;
    // Guards progress: a link that does not move forward would loop for ever.
    if (x.next_block <= x.block_start) return 0;
    if (x.entry.block_type == EntryBlock || x.entry.block_type == SubBlockType) break;
    // A seek past the end of the file succeeds; the next read then delivers 0 bytes and ends the
    // loop.
    if (!ArchiveSeek(x.archive, x.next_block)) return 0;
  }
  x.last_block_type = n == 0 ? 0 : x.entry.block_type;
  if (x.last_block_type == EntryBlock) {
    // A fixed part cut short by the end of the file is no entry.
    if (n < EntryHeaderSize || !ReadEntryName(x)) return 0;
    uint32_t length = x.entry.name_length > MaxNameLength ? MaxNameLength : x.entry.name_length;
    // Counts the name as kept, so the value can be less than header_size; the way to the next
    // block is next_block, not this number.
    return static_cast<int>(EntryHeaderSize + length);
  }
  x.entry = saved;
  // Goes back to the block's start, as the read took up to 32 bytes of it. At the end of the file
  // n is 0, which tells the caller to stop.
  ArchiveSeek(x.archive, x.block_start);
  return static_cast<int>(n);
}

std::string FoldedEntryName(const char* name) {
  std::string folded;
  for (const char* p = name; *p != '\0'; ++p) {
    folded.push_back(static_cast<char>(FoldNameChar(static_cast<uint8_t>(*p))));
  }
  return folded;
}

int CompareEntryName(const char* a, const char* b) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* q = reinterpret_cast<const uint8_t*>(b);
  for (;; p++, q++) {
    uint8_t c = FoldNameChar(*p);
    uint8_t d = FoldNameChar(*q);
    // Compares unsigned bytes, so those above 0x7F sort after ASCII. The terminator is the lowest
    // value, so "ab" sorts before "abc" and neither string is read past its end.
    if (c != d) return c < d ? -1 : 1;
    if (c == 0) return 0;
  }
}

bool ListArchive(const char* path, ArchiveListing* listing, ExtractionResult* result) {
  ExtractionState x{};  // a scan needs no decoder: it walks the headers on a state of its own
  ClearExtractionMessages();
  *listing = ArchiveListing{};
  x.archive = std::fopen(path, "rb");
  if (x.archive == nullptr) {
    // Saved at once, because later library calls may change errno.
    x.result.system_error = errno;
    READER_LOG("Error opening file.");
    NoteFailure(x.result, ReadError::CannotOpen);
    if (result != nullptr) *result = x.result;
    return false;
  }
  bool ok = CheckMarker(x);
  if (!ok) {
    READER_LOG("Not a RAR file");
  } else {
    listing->solid = (x.archive_header.flags & ArchiveSolidFlag) != 0;
    if (x.archive_header.header_size > ArchiveHeaderSize) {
      // Skips a comment held in the archive header; a header of exactly 13 bytes already leaves
      // the file at the first block.
      ArchiveSeek(x.archive, 7 + x.archive_header.header_size);
    }
    while (NextFileHeader(x) > 0) {
      bool entry = x.last_block_type == EntryBlock;
      // At a sub-block x.entry holds the entry before it, so a blank header carrying only the type
      // is listed instead.
      EntryHeader header = entry ? x.entry : EntryHeader{};
      header.block_type = x.last_block_type;
      listing->blocks.push_back(ListedBlock{x.last_block_type, entry ? x.entry_name : "", header,
                                            entry && x.header_crc_ok});
      if (!entry || !ArchiveSeek(x.archive, x.next_block)) break;
    }
  }
  std::fclose(x.archive);
  x.archive = nullptr;
  if (result != nullptr) *result = x.result;
  // True as soon as the marker and header were accepted, even if the chain then broke off early;
  // the listing holds the blocks found up to there.
  return ok;
}
