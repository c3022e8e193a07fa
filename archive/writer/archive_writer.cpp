#include "archive/writer/archive_writer.h"

#include <memory>

#include "archive/cipher.h"
#include "archive/crc32.h"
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

void Encipher(std::vector<uint8_t>& packed, const std::string& password) {
  packed.resize((packed.size() + 15) / 16 * 16, 0);
  // The reader's cipher, run in the enciphering direction; its keys start anew per entry.
  BuildCrcTable();
  SetPasswordKeys(password.c_str());
  for (size_t i = 0; i < packed.size(); i += 16) EncipherBlock(packed.data() + i);
}

void WriteEntry(Builder& b, const ArchiveEntry& entry, uint16_t flags, uint8_t method,
                const std::vector<uint8_t>& packed) {
  const size_t start = b.bytes.size();
  b.U16(0);
  b.U8(EntryHeaderType);
  b.U16(flags | BlockHasData | EntryWindow1024K);
  b.U16(static_cast<uint16_t>(32 + entry.name.size()));
  b.U32(static_cast<uint32_t>(packed.size()));
  b.U32(static_cast<uint32_t>(entry.data.size()));
  b.U8(HostWin32);
  b.U32(::Crc32(entry.data.data(), static_cast<uint32_t>(entry.data.size())));
  b.U32(FixedDosTime);
  b.U8(UnpackVersion);
  b.U8(method);
  b.U16(static_cast<uint16_t>(entry.name.size()));
  b.U32(AttributeArchive);
  b.bytes.insert(b.bytes.end(), entry.name.begin(), entry.name.end());
  b.SealHeader(start);
  b.bytes.insert(b.bytes.end(), packed.begin(), packed.end());
}

}  // namespace

std::string CheckEntry(const ArchiveEntry& entry) {
  if (entry.name.empty()) return "an entry name is empty";
  if (entry.name.size() > MaxNameLength) {
    return "entry name longer than 259 bytes: " + entry.name.substr(0, 40) + "...";
  }
  if (entry.data.size() >= (uint64_t{1} << 32) - 1) return "file too large (4 GiB or more)";
  return {};
}

std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries,
                                  const ArchiveOptions& options) {
  Builder b;
  const uint8_t* marker = options.alternative_marker ? AlternativeMarker : RarMarker;
  b.bytes.assign(marker, marker + 7);

  const size_t start = b.bytes.size();
  b.U16(0);
  b.U8(ArchiveHeaderType);
  b.U16(options.solid ? ArchiveSolid : 0);
  b.U16(13);
  b.U16(0);
  b.U32(0);
  b.SealHeader(start);

  const bool enciphered = !options.password.empty();
  const bool stored = options.method == Method::Store;
  EncoderOptions encoder_options{Level(options.method), options.audio_auto};
  std::unique_ptr<StreamEncoder> solid_stream;
  for (const ArchiveEntry& entry : entries) {
    uint16_t flags = enciphered ? EntryEnciphered : 0;
    uint8_t method = MethodStored;
    std::vector<uint8_t> packed;
    // Empty files are stored: nothing to decode, and in a solid archive they leave the
    // stream as it is for the entry after them.
    if (!stored && !entry.data.empty()) {
      const uint32_t size = static_cast<uint32_t>(entry.data.size());
      if (options.solid) {
        if (solid_stream) flags |= EntryContinuesSolid;
        if (!solid_stream) solid_stream = std::make_unique<StreamEncoder>(encoder_options);
        packed = solid_stream->EncodeEntry(entry.data.data(), size);
        method = MethodByte(options.method);
      } else {
        StreamEncoder encoder(encoder_options);
        packed = encoder.EncodeEntry(entry.data.data(), size);
        method = MethodByte(options.method);
        // An entry of its own that does not shrink is stored instead.
        if (packed.size() >= entry.data.size()) {
          packed.clear();
          method = MethodStored;
        }
      }
    }
    if (method == MethodStored) packed = entry.data;
    if (enciphered) Encipher(packed, options.password);
    WriteEntry(b, entry, flags, method, packed);
  }

  const size_t end_start = b.bytes.size();
  b.U16(0);
  b.U8(EndOfArchiveType);
  b.U16(EndOfArchiveNoData);
  b.U16(7);
  b.SealHeader(end_start);
  return std::move(b.bytes);
}

}  // namespace rar_writer
