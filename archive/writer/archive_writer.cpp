#include "archive/writer/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/cipher.h"
#include "archive/crc32.h"
#include "archive/writer/large_buffer.h"
#include "archive/writer/stream_encoder.h"

namespace rar_writer {

namespace {

// Format notes: every block starts with a 7-byte base (header CRC, type, flags, header size);
// the header CRC is the low 16 bits of the CRC-32 of the header from its third byte on.
constexpr uint8_t RarMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t AlternativeMarker[7] = {'M', 'o', 'r', 'v', 'e', 'l', '!'};

constexpr uint8_t ArchiveHeaderType = 0x73;
constexpr uint8_t EntryHeaderType = 0x74;
constexpr uint8_t EndOfArchiveType = 0x7B;

constexpr uint16_t ArchiveSolid = 0x0008;
constexpr uint16_t EntryEnciphered = 0x0004;
constexpr uint16_t EntryContinuesSolid = 0x0010;
constexpr uint16_t EntryWindow1024K = 0x0080;  // bits 5..7: dictionary size 1024 KiB
constexpr uint16_t BlockHasData = 0x8000;
constexpr uint16_t EndOfArchiveNoData = 0x4000;

constexpr uint8_t HostWin32 = 2;
constexpr uint32_t FixedDosTime = 0x28210000;  // 2000-01-01 00:00:00: output is reproducible
constexpr uint32_t AttributeArchive = 0x20;
constexpr uint8_t UnpackVersion = 20;
constexpr uint8_t MethodStored = 0x30;

constexpr size_t MaxNameLength = 259;

constexpr uint16_t MarkerSize = 7;
constexpr uint16_t ArchiveHeaderSize = 13;
constexpr uint16_t EndOfArchiveSize = 7;

class Builder {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  // Fills in the header CRC of the block that starts at `start`.
  void SealHeader(size_t start) {
    uint32_t crc =
        ::Crc32(bytes.data() + start + 2, static_cast<uint32_t>(bytes.size() - start - 2));
    bytes[start] = static_cast<uint8_t>(crc);
    bytes[start + 1] = static_cast<uint8_t>(crc >> 8);
  }
  std::vector<uint8_t> bytes;
};

uint8_t MethodByte(Method method) {
  switch (method) {
    case Method::Store:
      return MethodStored;
    case Method::Fast:
      return 0x31;
    case Method::Normal:
      return 0x33;
    case Method::Best:
      return 0x35;
  }
  return MethodStored;
}

int Level(Method method) {
  return method == Method::Fast ? 1 : method == Method::Normal ? 2 : 3;
}

// The base of every block but the marker, with the header CRC left for SealHeader.
void BlockBase(Builder& b, uint8_t type, uint16_t flags, uint16_t header_size) {
  b.U16(0);
  b.U8(type);
  b.U16(flags);
  b.U16(header_size);
}

std::vector<uint8_t> ArchiveHeader(bool solid) {
  Builder b;
  BlockBase(b, ArchiveHeaderType, solid ? ArchiveSolid : 0, ArchiveHeaderSize);
  b.U16(0);
  b.U32(0);
  b.SealHeader(0);
  return std::move(b.bytes);
}

struct EntryFields {
  uint16_t flags;
  uint8_t method;
  uint32_t packed_size;
  uint32_t size;
  uint32_t crc;
};

std::vector<uint8_t> EntryHeader(const std::string& name, const EntryFields& f) {
  Builder b;
  BlockBase(b, EntryHeaderType, f.flags | BlockHasData | EntryWindow1024K,
            static_cast<uint16_t>(32 + name.size()));
  b.U32(f.packed_size);
  b.U32(f.size);
  b.U8(HostWin32);
  b.U32(f.crc);
  b.U32(FixedDosTime);
  b.U8(UnpackVersion);
  b.U8(f.method);
  b.U16(static_cast<uint16_t>(name.size()));
  b.U32(AttributeArchive);
  b.bytes.insert(b.bytes.end(), name.begin(), name.end());
  b.SealHeader(0);
  return std::move(b.bytes);
}

std::vector<uint8_t> EndOfArchive() {
  Builder b;
  BlockBase(b, EndOfArchiveType, EndOfArchiveNoData, EndOfArchiveSize);
  b.SealHeader(0);
  return std::move(b.bytes);
}

// The data of one entry on its way to the output: enciphered in 16-byte blocks when there
// is a password (the cipher run in the enciphering direction, on keys of the entry's own
// that start anew for every entry), and counted.
class EntryData {
 public:
  EntryData(ArchiveOutput& output, const std::string& password)
      : output_(output), enciphered_(!password.empty()) {
    if (enciphered_) SetPasswordKeys(cipher_, password.c_str());
  }

  bool Put(const uint8_t* data, size_t size, std::string* error) {
    plain_bytes_ += size;
    if (!enciphered_) return output_.Write(data, size, error);
    pending_.insert(pending_.end(), data, data + size);
    const size_t whole = pending_.size() / 16 * 16;
    for (size_t i = 0; i < whole; i += 16) EncipherBlock(cipher_, pending_.data() + i);
    const bool written = output_.Write(pending_.data(), whole, error);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(whole));
    return written;
  }

  // Enciphered data is a whole number of blocks: the last one is padded with zeros.
  bool Finish(std::string* error) {
    if (pending_.empty()) return true;
    const size_t padding = 16 - pending_.size();
    pending_.insert(pending_.end(), padding, 0);
    EncipherBlock(cipher_, pending_.data());
    padding_ = padding;
    const bool written = output_.Write(pending_.data(), 16, error);
    pending_.clear();
    return written;
  }

  // Bytes given, before the padding.
  uint64_t PlainBytes() const { return plain_bytes_; }
  // Bytes in the archive.
  uint64_t StoredBytes() const { return plain_bytes_ + padding_; }

 private:
  ArchiveOutput& output_;
  bool enciphered_;
  CipherState cipher_{};
  std::vector<uint8_t> pending_;  // bytes not yet enciphered: less than a block between calls
  uint64_t plain_bytes_ = 0;
  uint64_t padding_ = 0;
};

class ArchiveWriter {
 public:
  ArchiveWriter(const ArchiveOptions& options, ArchiveOutput& output,
                const ProgressFunction& progress)
      : options_(options), output_(output), progress_(progress) {}

  WriteResult Write(const std::vector<EntryInput>& entries) {
    const uint8_t* marker = options_.alternative_marker ? AlternativeMarker : RarMarker;
    if (!Put(std::vector<uint8_t>(marker, marker + 7)) || !Put(ArchiveHeader(options_.solid))) {
      return result_;
    }
    for (const EntryInput& entry : entries) {
      if (!WriteEntry(entry)) return result_;
    }
    if (!Put(EndOfArchive())) return result_;
    Output(output_.Truncate(&result_.reason));
    return result_;
  }

 private:
  // Notes a failed step of the output or of an entry's source; passes `done` on.
  bool Output(bool done) {
    if (!done) result_.error = WriteError::Output;
    return done;
  }
  bool Input(bool done) {
    if (!done) result_.error = WriteError::Input;
    return done;
  }

  bool Put(const std::vector<uint8_t>& bytes) {
    return Output(output_.Write(bytes.data(), bytes.size(), &result_.reason));
  }

  // Reads the next piece of the entry into piece_ and continues its CRC.
  bool ReadPiece(EntrySource& source, uint32_t size, uint32_t* crc) {
    if (piece_size_ < size) {
      piece_ = MakeLargeBuffer<uint8_t>(size);
      piece_size_ = size;
    }
    if (!Input(source.Read(piece_.get(), size, &result_.reason))) return false;
    *crc = Crc32Update(*crc, piece_.get(), size);
    return true;
  }

  void Report(uint32_t size) {
    done_ += size;
    if (progress_) progress_(done_);
  }

  // The header goes first with the packed size and CRC still zero, and again at the end.
  bool WriteEntry(const EntryInput& entry) {
    const uint32_t size = static_cast<uint32_t>(entry.source->Size());
    EntryFields fields{options_.password.empty() ? uint16_t{0} : EntryEnciphered, MethodStored, 0,
                       size, 0};
    const uint64_t header_offset = output_.Offset();
    if (!Put(EntryHeader(entry.name, fields))) return false;
    const uint64_t data_offset = output_.Offset();
    uint32_t crc = 0xFFFFFFFF;
    uint64_t stored_bytes = 0;
    // Empty files are stored: nothing to decode, and in a solid archive they leave the
    // stream as it is for the entry after them.
    if (options_.method != Method::Store && size != 0) {
      bool shrank = false;
      fields.method = MethodByte(options_.method);
      if (options_.solid && solid_stream_) fields.flags |= EntryContinuesSolid;
      if (!Pack(*entry.source, size, &crc, &stored_bytes, &shrank)) return false;
      // An entry of its own that does not shrink is stored instead.
      if (!shrank) {
        fields.method = MethodStored;
        if (!Output(output_.Seek(data_offset, &result_.reason)) ||
            !Input(entry.source->Rewind(&result_.reason))) {
          return false;
        }
        uint32_t again = 0xFFFFFFFF;
        if (!Store(*entry.source, size, &again, &stored_bytes, false)) return false;
        if (again != crc) return EntryChanged(entry.name);
      }
    } else {
      if (!Store(*entry.source, size, &crc, &stored_bytes, true)) return false;
    }
    fields.packed_size = static_cast<uint32_t>(stored_bytes);
    fields.crc = ~crc;
    const uint64_t end_offset = output_.Offset();
    return Output(output_.Seek(header_offset, &result_.reason)) &&
           Put(EntryHeader(entry.name, fields)) &&
           Output(output_.Seek(end_offset, &result_.reason));
  }

  // Packs the entry; *shrank tells whether it must keep the packed data.
  bool Pack(EntrySource& source, uint32_t size, uint32_t* crc, uint64_t* stored_bytes,
            bool* shrank) {
    EncoderOptions encoder_options{Level(options_.method), options_.audio_auto};
    std::unique_ptr<StreamEncoder> own_stream;
    StreamEncoder* encoder;
    if (options_.solid) {
      if (!solid_stream_) solid_stream_ = std::make_unique<StreamEncoder>(encoder_options);
      encoder = solid_stream_.get();
    } else {
      own_stream = std::make_unique<StreamEncoder>(encoder_options);
      encoder = own_stream.get();
    }
    EntryData data(output_, options_.password);
    BitWriter bits;
    auto pass_on = [&] {
      const bool written =
          Output(data.Put(bits.Bytes().data(), bits.Bytes().size(), &result_.reason));
      bits.ClearBytes();
      return written;
    };
    for (uint32_t done = 0; done < size;) {
      const uint32_t n = std::min(MaxPiece, size - done);
      if (!ReadPiece(source, n, crc)) return false;
      encoder->EncodePiece(piece_.get(), n, bits);
      if (!pass_on()) return false;
      done += n;
      Report(n);
    }
    encoder->FinishEntry(bits);
    if (!pass_on()) return false;
    *shrank = options_.solid || data.PlainBytes() < size;
    if (!*shrank) return true;
    if (!Output(data.Finish(&result_.reason))) return false;
    *stored_bytes = data.StoredBytes();
    return true;
  }

  bool Store(EntrySource& source, uint32_t size, uint32_t* crc, uint64_t* stored_bytes,
             bool report) {
    EntryData data(output_, options_.password);
    for (uint32_t done = 0; done < size;) {
      const uint32_t n = std::min(MaxPiece, size - done);
      if (!ReadPiece(source, n, crc) || !Output(data.Put(piece_.get(), n, &result_.reason))) {
        return false;
      }
      done += n;
      if (report) Report(n);
    }
    if (!Output(data.Finish(&result_.reason))) return false;
    *stored_bytes = data.StoredBytes();
    return true;
  }

  bool EntryChanged(const std::string& name) {
    result_.error = WriteError::EntryChanged;
    result_.entry = name;
    return false;
  }

  const ArchiveOptions& options_;
  ArchiveOutput& output_;
  const ProgressFunction& progress_;
  std::unique_ptr<StreamEncoder> solid_stream_;
  LargeBuffer<uint8_t> piece_;  // the piece being packed, read from the entry's source
  uint32_t piece_size_ = 0;
  uint64_t done_ = 0;
  WriteResult result_;
};

// An entry in memory.
class MemorySource : public EntrySource {
 public:
  explicit MemorySource(const std::vector<uint8_t>& data) : data_(data) {}
  uint64_t Size() const override { return data_.size(); }
  bool Read(uint8_t* out, size_t size, std::string*) override {
    if (size == 0) return true;  // an empty vector's data() may be null, which memcpy forbids
    std::memcpy(out, data_.data() + position_, size);
    position_ += size;
    return true;
  }
  bool Rewind(std::string*) override {
    position_ = 0;
    return true;
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t position_ = 0;
};

// An archive in memory.
class MemoryOutput : public ArchiveOutput {
 public:
  bool Write(const uint8_t* data, size_t size, std::string*) override {
    if (bytes.size() < offset_ + size) bytes.resize(offset_ + size);
    // A piece that added no whole byte comes as an empty block, perhaps at a null pointer,
    // which memcpy forbids.
    if (size > 0) std::memcpy(bytes.data() + offset_, data, size);
    offset_ += size;
    return true;
  }
  uint64_t Offset() const override { return offset_; }
  bool Seek(uint64_t offset, std::string*) override {
    offset_ = offset;
    return true;
  }
  bool Truncate(std::string*) override {
    bytes.resize(offset_);
    return true;
  }
  std::vector<uint8_t> bytes;

 private:
  size_t offset_ = 0;
};

}  // namespace

std::string DescribeWriteFailure(const WriteResult& result) {
  switch (result.error) {
    case WriteError::Input:
    case WriteError::Output:
      return result.reason;
    case WriteError::EntryChanged:
      return "'" + result.entry + "' changed while it was being read";
    case WriteError::None:
      break;
  }
  return "";
}

EntryProblem CheckEntry(const std::string& name, uint64_t size) {
  if (name.empty()) return EntryProblem::EmptyName;
  if (name.size() > MaxNameLength) return EntryProblem::NameTooLong;
  if (size >= (uint64_t{1} << 32) - 1) return EntryProblem::TooLarge;
  return EntryProblem::None;
}

std::string DescribeEntryProblem(EntryProblem problem, const std::string& name) {
  switch (problem) {
    case EntryProblem::EmptyName:
      return "an entry name is empty";
    case EntryProblem::NameTooLong:
      return "entry name longer than 259 bytes: " + name.substr(0, 40) + "...";
    case EntryProblem::TooLarge:
      return "file too large (4 GiB or more)";
    case EntryProblem::None:
      break;
  }
  return "";
}

WriteResult WriteArchive(const std::vector<EntryInput>& entries, const ArchiveOptions& options,
                         ArchiveOutput& output, const ProgressFunction& progress) {
  return ArchiveWriter(options, output, progress).Write(entries);
}

std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                  const ArchiveOptions& options) {
  std::vector<MemorySource> sources;
  sources.reserve(entries.size());
  std::vector<EntryInput> inputs;
  for (const ArchiveEntry& entry : entries) {
    sources.emplace_back(entry.data);
    inputs.push_back({entry.name, &sources.back()});
  }
  MemoryOutput output;
  WriteArchive(inputs, options, output);
  return std::move(output.bytes);
}

// Each archive is the marker, the archive header, its entry's blocks and the end block.
std::vector<uint8_t> JoinArchives(const std::vector<std::vector<uint8_t>>& single_entry_archives) {
  constexpr size_t Head = MarkerSize + ArchiveHeaderSize;
  const std::vector<uint8_t>& first = single_entry_archives.front();
  std::vector<uint8_t> joined(first.begin(), first.begin() + Head);
  for (const std::vector<uint8_t>& archive : single_entry_archives) {
    joined.insert(joined.end(), archive.begin() + Head, archive.end() - EndOfArchiveSize);
  }
  joined.insert(joined.end(), first.end() - EndOfArchiveSize, first.end());
  return joined;
}

}  // namespace rar_writer
