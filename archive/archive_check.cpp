/*
 * Walks an archive block by block and collects what is wrong in an ArchiveCheck, going on after
 * damage as long as the place of the next block is still known. CheckArchive opens the file, lets
 * CheckMarker parse the archive header into the reader's ExtractionState, allocates the decoder's
 * window and starts Checker::Run, which calls CheckBlock until it returns false. Entry blocks pass
 * on to CheckEntry and, when their data is wanted, to DecodeEntry. The steps share x_.entry, which
 * the next block overwrites, so findings keep their own copy of it.
 */
#include "archive/archive_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/archive_scan.h"
#include "archive/bit_input.h"
#include "archive/cipher.h"
#include "archive/crc32.h"
#include "archive/reader_messages.h"
#include "archive/lz_decode.h"

namespace {

constexpr uint32_t MarkerSize = 7;
constexpr uint32_t ArchiveHeaderSize = 13;
constexpr uint32_t BaseHeaderSize = 7;  // header_crc, block_type, flags, header_size
constexpr uint32_t EntryHeaderSize = 32;
constexpr uint32_t CommentHeaderSize = 13;
constexpr uint8_t CommentBlock = 0x75;
constexpr uint8_t EndBlock = 0x7B;
constexpr uint16_t ArchiveCommentFlag = 0x0002;
constexpr uint16_t EntryCommentFlag = 0x0008;

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut, since vsnprintf never writes past the buffer and still ends
// it with a zero; a very long path therefore shortens a message.
std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Little-endian: the bytes 0x34 0x12 give 0x1234.
uint16_t Read16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The low 16 bits of the CRC-32 of bytes [from, to) of a header.
uint16_t HeaderCrc(const std::vector<uint8_t>& header, size_t from, size_t to) {
  // Crc32Update works on the raw register, so the caller starts it with all ones and inverts the
  // result at the end. The range must satisfy from <= to <= header.size(), as nothing here checks
  // it.
  uint32_t crc = Crc32Update(0xFFFFFFFFu, header.data() + from, static_cast<uint32_t>(to - from));
  return static_cast<uint16_t>(~crc & 0xFFFF);
}

// A comment block stored inside a header at [at, end): its fixed part and its own CRC.
bool CommentBlockIntact(const std::vector<uint8_t>& header, size_t at, size_t end) {
  // Must come first: the fixed fields below are read straight from the buffer.
  if (end < at + CommentHeaderSize) return false;
  const uint8_t* block = header.data() + at;
  uint16_t size = Read16(block + 5);
  // The block's size counts its own 13 bytes, so a smaller value is impossible, and the block has
  // to end within the header that holds it. The CRC spans only the 11 bytes from the block's third
  // byte to the end of its fixed part, so damage in the comment's text goes unnoticed here.
  return block[2] == CommentBlock && size >= CommentHeaderSize && at + size <= end &&
         HeaderCrc(header, at + 2, at + CommentHeaderSize) == Read16(block);
}

// Reads the size bytes of a stored entry (deciphered when enciphered) in pieces, continuing
// *crc over them. Returns the bytes read, fewer when the data ends early. Every piece but the
// last is a whole number of 16-byte cipher blocks, so the pieces decipher as one read would.
uint32_t CheckStoredBytes(ReaderState& reader, uint32_t size, uint32_t* crc) {
  constexpr uint32_t PieceSize = 64 * 1024;
  std::vector<uint8_t> piece(PieceSize);
  uint32_t done = 0;
  while (done < size) {
    // An entry of 150000 bytes is read as 65536, 65536 and 18928 bytes.
    uint32_t want = size - done < PieceSize ? size - done : PieceSize;
    uint32_t got = ReadPackedBytes(reader, piece.data(), want);
    *crc = Crc32Update(*crc, piece.data(), got);
    done += got;
    if (got < want) break;
  }
  return done;
}

// One pass over one archive. It holds references to the reader and the options, so both must
// outlive it, and it expects the archive header to be parsed and the window allocated before Run.
class Checker {
 public:
  Checker(ReaderState& reader, const CheckOptions& options, ArchiveCheck* check, int64_t file_size)
      : reader_(reader),
        x_(reader.extraction),
        options_(options),
        check_(check),
        file_size_(file_size) {}

  void Run();

 private:
  bool ReadRaw(int64_t at, uint32_t size, std::vector<uint8_t>* bytes);
  void Damage(int64_t offset, const std::string& what);
  void CheckArchiveHeader();
  bool CheckBlock(int64_t* position);
  void CheckEntry(int64_t start, const std::vector<uint8_t>& header, int64_t data_end);
  bool EntryHeaderCrcOk(const std::vector<uint8_t>& header) const;
  std::string DecodeEntry();

  ReaderState& reader_;
  ExtractionState& x_;
  const CheckOptions& options_;
  ArchiveCheck* check_;
  int64_t file_size_;
};

// False on a failed seek or a short read; bytes then still has the full size asked for, so its
// contents may be used only after a true result or when the range is known to lie inside the file.
bool Checker::ReadRaw(int64_t at, uint32_t size, std::vector<uint8_t>* bytes) {
  bytes->resize(size);
  return ArchiveSeek(x_.archive, at) && std::fread(bytes->data(), 1, size, x_.archive) == size;
}

// Counts towards structural_damage, apart from failed_entries, so a caller can tell a broken chain
// from a broken entry.
void Checker::Damage(int64_t offset, const std::string& what) {
  check_->items.push_back(CheckedItem{CheckedItem::Kind::Damage, offset, "", {}, what});
  check_->structural_damage++;
}

// Judges the fields CheckMarker has already parsed and rereads the raw bytes only for the CRCs. A
// wrong block type or CRC does not end the checks, while a size that is too small or runs past the
// file does, because the later ones need the whole header.
void Checker::CheckArchiveHeader() {
  const ArchiveHeader& a = x_.archive_header;
  std::vector<uint8_t> header;
  if (a.block_type != ArchiveBlock) {
    Damage(MarkerSize,
           Printf("the archive header has block type 0x%02X instead of 0x73", a.block_type));
  }
  if (a.header_size < ArchiveHeaderSize) {
    Damage(MarkerSize, Printf("the archive header's size %u is below 13", a.header_size));
    return;
  }
  if (MarkerSize + a.header_size > file_size_) {
    Damage(MarkerSize, Printf("the file ends inside the archive header (%u bytes, %lld left)",
                              a.header_size, static_cast<long long>(file_size_ - MarkerSize)));
    return;
  }
  ReadRaw(MarkerSize, a.header_size, &header);
  // Covers 11 bytes even when the header is longer, since a comment inside it has its own CRC.
  if (HeaderCrc(header, 2, ArchiveHeaderSize) != a.header_crc) {
    Damage(MarkerSize, "the archive header's CRC does not match");
  }
  // With the flag set but a size of exactly 13 there is no comment block to test. Otherwise the
  // block starts right after the fixed part, at file offset 7 + 13 = 20.
  if ((a.flags & ArchiveCommentFlag) && a.header_size > ArchiveHeaderSize &&
      !CommentBlockIntact(header, ArchiveHeaderSize, a.header_size)) {
    Damage(MarkerSize + ArchiveHeaderSize, "the archive comment's header is damaged");
  }
}

bool Checker::EntryHeaderCrcOk(const std::vector<uint8_t>& header) const {
  const EntryHeader& e = x_.entry;
  if (HeaderCrc(header, 2, header.size()) == e.header_crc) return true;
  // An entry comment is a block of its own after the name, with its own CRC.
  size_t name_end = EntryHeaderSize + e.name_length;
  // The test of name_end keeps the CRC range inside the header. With a name of 8 bytes name_end is
  // 40, so the header's CRC covers bytes 2 to 39 and the comment block starts at 40.
  return (e.flags & EntryCommentFlag) && name_end < header.size() &&
         HeaderCrc(header, 2, name_end) == e.header_crc &&
         CommentBlockIntact(header, name_end, header.size());
}

// Decodes the entry whose data starts at the file position, as ExtractFile decodes a wanted
// entry; returns what is wrong with its data, or nothing.
std::string Checker::DecodeEntry() {
  ExtractionState& x = x_;
  const EntryHeader& e = x.entry;
  bool enciphered = (e.flags & EntryEncipheredFlag) != 0;
  bool have_password = options_.password != nullptr && options_.password[0] != '\0';
  // This test and the cipher test below together leave version 20 as the only one an enciphered
  // entry can have when decoding starts.
  if (e.unpack_version < 13 || e.unpack_version > 20) {
    return Printf("unknown compression method (version %u)", e.unpack_version);
  }
  if (enciphered && !have_password) {
    return "enciphered: give the password with -p PASSWORD";
  }
  if (enciphered && e.unpack_version < 20) {
    return Printf("enciphered with the older cipher of version %u, which is not supported",
                  e.unpack_version);
  }
  // The decoded bytes are only checked: they pass through a running CRC-32 and no block
  // holds them (a block of the entry's size would cost a fresh page of memory for every
  // 4 KiB decoded).
  uint32_t produced = 0;
  x.output = nullptr;
  x.output_crc = 0xFFFFFFFFu;
  x.output_capacity = 0;
  // Points at a local, so it is valid only until this method returns and has to be set anew for
  // each decode.
  x.size_output = &produced;
  x.found = true;
  // Cleared first because an earlier enciphered entry may have left its version here, and a plain
  // entry must not be deciphered.
  x.cipher_version = 0;
  if (enciphered) {
    x.cipher_version = e.unpack_version;
    SetPasswordKeys(reader_.cipher, options_.password);
  }
  x.packed_bytes_left = e.packed_size;
  x.bytes_left = e.unpacked_size;
  // Messages and result are reset for each entry; otherwise an overrun in one entry would be
  // charged to the next.
  ClearExtractionMessages();
  x.result = ExtractionResult{};
  if (e.method == StoredMethod) {
    // The unpacked size sets how much is read, and the CRC runs directly in x.output_crc, so
    // stored and compressed entries share the verdict below.
    produced = CheckStoredBytes(reader_, e.unpacked_size, &x.output_crc);
  } else {
    Decompress(reader_, x.window);
  }
  // The CRC counts only when every byte came and no flush overran, and then it is the CRC
  // of exactly the entry's bytes.
  bool crc_ok = ~x.output_crc == e.data_crc;
  bool overrun = x.result.error == ReadError::Overrun;
  if (crc_ok && !overrun && produced == e.unpacked_size) return "";
  // A wrong password yields garbage that looks just like damage, so enciphered entries get this
  // one answer before the finer distinctions.
  if (enciphered) return "wrong password or damaged data";
  if (overrun) return "damaged data: decoding ran past the entry's size";
  if (produced != e.unpacked_size) {
    return Printf("damaged data: %u of %u bytes decoded", produced, e.unpacked_size);
  }
  return "damaged data: the CRC does not match";
}

// Adds exactly one item per entry, holding the first problem found. CheckBlock guarantees a header
// of at least 32 bytes, which keeps the subtractions of EntryHeaderSize from wrapping.
void Checker::CheckEntry(int64_t start, const std::vector<uint8_t>& header, int64_t data_end) {
  const EntryHeader& e = x_.entry;
  CheckedItem item{CheckedItem::Kind::Entry, start, "", e, ""};
  size_t name_end = EntryHeaderSize + e.name_length;
  if (name_end > header.size()) {
    item.problem = Printf("damaged header: a name of %u bytes does not fit in %zu header bytes",
                          e.name_length, header.size());
    // Shows what there is of the name: a 40-byte header claiming a 20-byte name would end at 52,
    // so name_end becomes 40 and 8 bytes are shown.
    name_end = header.size();
  }
  size_t shown =
      name_end - EntryHeaderSize > MaxNameLength ? MaxNameLength : name_end - EntryHeaderSize;
  item.name.assign(reinterpret_cast<const char*>(header.data()) + EntryHeaderSize, shown);
  item.name.resize(std::strlen(item.name.c_str()));  // as the reader sees it, up to a zero
  bool header_ok = item.problem.empty() && EntryHeaderCrcOk(header);
  if (item.problem.empty() && !header_ok) item.problem = "damaged header: its CRC does not match";
  // Data that runs past the file is not decoded, and a header problem already noted keeps its
  // place as the reported one.
  if (data_end > file_size_) {
    if (item.problem.empty()) {
      item.problem = Printf("the file ends inside its data (%u bytes, %lld left)", e.packed_size,
                            static_cast<long long>(file_size_ - start - header.size()));
    }
  } else if (header_ok && options_.decode_data) {
    // Decoding relies on the sizes, method and version in the header, so it runs only when the
    // header is sound. The problem is still empty here, so the assignment loses nothing.
    ArchiveSeek(x_.archive, start + static_cast<int64_t>(header.size()));
    item.problem = DecodeEntry();
  }
  check_->entries++;
  if (!item.problem.empty()) check_->failed_entries++;
  check_->items.push_back(item);
}

// Checks the block at *position and moves *position to the next one. False when the walk
// cannot go on (the end of the archive, or damage that leaves the next block unknown).
bool Checker::CheckBlock(int64_t* position) {
  ExtractionState& x = x_;
  int64_t start = *position;
  if (start == file_size_) return false;  // a clean end at a block boundary
  if (file_size_ - start < BaseHeaderSize) {
    Damage(start, Printf("the file ends inside a block header (%lld bytes left)",
                         static_cast<long long>(file_size_ - start)));
    return false;
  }
  ArchiveSeek(x.archive, start);
  // Reads up to 32 bytes whatever the block's real size, so for a short header the later fields
  // hold bytes of whatever follows. They count only once the type, flags and size below say they
  // exist.
  ReadHeaderImage(x, EntryBlock);
  EntryHeader& e = x.entry;
  // A size of 0 without data would leave the walk on the same block for ever.
  if (e.header_size < BaseHeaderSize) {
    Damage(start, Printf("a block header of %u bytes is impossible", e.header_size));
    return false;
  }
  bool has_data = (e.flags & LongBlockFlag) != 0;
  // An entry needs its 32 fixed bytes, a block with data 7 + 4 = 11 to hold packed_size, and
  // others just the base 7.
  uint32_t least = e.block_type == EntryBlock ? EntryHeaderSize : has_data ? 11 : BaseHeaderSize;
  if (e.header_size < least) {
    Damage(start, Printf("a block of type 0x%02X cannot have a header of %u bytes", e.block_type,
                         e.header_size));
    return false;
  }
  if (start + e.header_size > file_size_) {
    Damage(start, Printf("the file ends inside a block header (%u bytes, %lld left)", e.header_size,
                         static_cast<long long>(file_size_ - start)));
    return false;
  }
  std::vector<uint8_t> header;
  ReadRaw(start, e.header_size, &header);
  uint32_t data = has_data ? e.packed_size : 0;
  // Summed in 64 bits, so a large packed_size cannot wrap. A block at 20 with a 40-byte header and
  // 1000 bytes of data leads to 1060.
  int64_t next = start + e.header_size + data;

  switch (e.block_type) {
    case EntryBlock:
      CheckEntry(start, header, next);
      break;
    case EndBlock:
      if (HeaderCrc(header, 2, header.size()) != e.header_crc) {
        Damage(start, "the end-of-archive block's CRC does not match");
      }
      if (next < file_size_) {
        Damage(next, Printf("%lld bytes follow the end-of-archive block",
                            static_cast<long long>(file_size_ - next)));
      }
      // The walk ends here even when bytes follow, as they are not taken for blocks.
      return false;
    case SubBlockType: {
      std::vector<uint8_t> whole;
      // Accepts a CRC over the header alone as well as one over header and data. The cheap test
      // goes first, and the whole block is loaded only if the file can hold it.
      bool intact =
          HeaderCrc(header, 2, header.size()) == e.header_crc ||
          (next <= file_size_ && ReadRaw(start, static_cast<uint32_t>(next - start), &whole) &&
           HeaderCrc(whole, 2, whole.size()) == e.header_crc);
      if (!intact) {
        Damage(start, "a sub-block's CRC does not match");
      } else {
        check_->items.push_back(CheckedItem{CheckedItem::Kind::SubBlock, start, "", e, ""});
      }
      break;
    }
    case CommentBlock:
    case 0x76:  // authenticity information
    case 0x78:  // recovery record
    case 0x79:  // signature
    case 0x7A:  // sub-block of the newer format
      if (HeaderCrc(header, 2, header.size()) != e.header_crc) {
        Damage(start, Printf("the CRC of a block of type 0x%02X does not match", e.block_type));
      }
      break;
    default:
      // Its size field cannot be relied on to find the next block, so the walk stops.
      Damage(start, Printf("a block of unknown type 0x%02X", e.block_type));
      return false;
  }
  // An entry is left out because CheckEntry has already reported the cut. A block ending exactly
  // at the end of the file passes, and the next call then sees the clean end.
  if (next > file_size_) {
    if (e.block_type != EntryBlock) {
      Damage(start,
             Printf("the file ends inside the data of a block of type 0x%02X", e.block_type));
    }
    return false;
  }
  *position = next;
  return true;
}

void Checker::Run() {
  ExtractionState& x = x_;
  check_->solid = (x.archive_header.flags & ArchiveSolidFlag) != 0;
  CheckArchiveHeader();
  // Without a believable header size the first block cannot be located. Other header damage lets
  // the walk continue.
  if (check_->structural_damage > 0 && x.archive_header.header_size < ArchiveHeaderSize) return;
  int64_t position = MarkerSize + x.archive_header.header_size;
  // CheckArchiveHeader has already reported this cut.
  if (position > file_size_) return;
  // Ends on any input, since each true result has moved position forward by at least 7 bytes.
  while (CheckBlock(&position)) {
  }
}

}  // namespace

// The result tells whether the archive could be checked, not whether it is sound: damage found by
// the walk still returns true. It works on the process-wide reader and so changes that reader's
// state.
bool CheckArchive(const char* path, const CheckOptions& options, ArchiveCheck* check,
                  std::string* failure) {
  ReaderState& reader = ProcessReader();
  ExtractionState& x = reader.extraction;
  *check = ArchiveCheck{};
  ClearExtractionMessages();
  x.result = ExtractionResult{};
  x.archive = std::fopen(path, "rb");
  if (x.archive == nullptr) {
    *failure = Printf("cannot open '%s': %s", path, std::strerror(errno));
    return false;
  }
  struct stat info;
  bool ok = fstat(fileno(x.archive), &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) {
    *failure = Printf(
        "'%s' is not a regular file: an archive is checked from a file, not from "
        "a pipe or a device",
        path);
  } else if (info.st_size < MarkerSize) {
    ok = false;
    *failure = Printf("'%s' is not a RAR archive: it has only %lld bytes", path,
                      static_cast<long long>(info.st_size));
  } else if (!CheckMarker(x)) {
    ok = false;
    if (x.result.error == ReadError::ArchiveHeaderCut) {
      *failure = Printf("'%s' is damaged: the file ends inside the archive header", path);
    } else if (x.result.error == ReadError::OldFormat) {
      *failure = Printf("'%s' is an archive of the old RAR format, which is not supported", path);
    } else {
      *failure = Printf("'%s' is not a RAR archive (it does not start with a RAR marker)", path);
    }
  } else {
    x.window = static_cast<uint8_t*>(std::calloc(WindowSize, 1));
    ok = x.window != nullptr;
    if (!ok) {
      *failure = "cannot allocate the decoder's window";
    } else {
      Checker(reader, options, check, info.st_size).Run();
    }
  }
  // Reached by all outcomes once the file is open. The pointers are set to null because the reader
  // outlives this call and must not keep a freed window or a closed file.
  std::free(x.window);
  x.window = nullptr;
  std::fclose(x.archive);
  x.archive = nullptr;
  ClearExtractionMessages();
  return ok;
}
