// Hand-built RAR 2.0 archives for tests: a bit writer, canonical Huffman codes, an LZ and
// audio stream writer, and block and archive assembly with correct header CRCs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Writes bits most significant first.
class BitWriter {
 public:
  void Put(uint32_t value, uint32_t bits);
  Bytes Finish() const;  // the last byte padded with zero bits

 private:
  Bytes bytes_;
  uint32_t used_ = 0;  // bits used in the last byte (0 = start a new byte)
};

// Canonical codes for a list of code lengths (0 = no code).
class HuffmanCode {
 public:
  explicit HuffmanCode(const std::vector<uint8_t>& lengths);
  void Put(BitWriter& out, uint32_t symbol) const;

 private:
  std::vector<uint8_t> lengths_;
  std::vector<uint32_t> codes_;
};

// Writes the symbols of an LZ or audio stream. The tables it writes give every symbol a code
// (main 9 bits, distance 6, repeat lengths 5, audio 9), so any symbol can be written.
class StreamWriter {
 public:
  StreamWriter();
  // A table header followed by code lengths through a flat 5-bit pre-code. keep: the new
  // lengths are deltas on the previous table's (previous lengths given).
  void Tables(const std::vector<uint8_t>& lengths, bool audio, uint32_t channels, bool keep,
              const std::vector<uint8_t>& previous = {});
  void LzTables(bool keep = false);
  void AudioTables(uint32_t channels);

  void Symbol(uint32_t s);                    // a raw main-table symbol
  void Bits(uint32_t value, uint32_t count);  // raw extra bits
  void Literal(uint8_t b) { Symbol(b); }
  void Literals(const std::string& text);
  // A new match (270..297) of the final length (after the long-distance adjustments).
  void Match(uint32_t length, uint32_t distance);
  // A match at the k-th (1..4) most recent distance with a raw length slot and extra bits.
  void RecentMatch(uint32_t k, uint32_t length_slot, uint32_t extra);
  // A new match with a raw length slot (no extra bits) and the given distance.
  void RawMatch(uint32_t length_slot, uint32_t distance);
  void AudioDelta(uint32_t channel_table, uint32_t delta);  // 0..256

  Bytes Finish() const { return bits_.Finish(); }
  BitWriter& bits() { return bits_; }

 private:
  void PutDistance(uint32_t distance);
  BitWriter bits_;
  HuffmanCode main_, distance_, repeat_, audio_;
};

struct EntrySpec {
  EntrySpec(std::string name_, Bytes packed_, Bytes data_, uint8_t method_ = 0x33,
            uint8_t version_ = 20, uint16_t flags_ = 0x8000)
      : name(std::move(name_)),
        packed(std::move(packed_)),
        data(std::move(data_)),
        method(method_),
        version(version_),
        flags(flags_) {}
  std::string name;
  Bytes packed;
  Bytes data;  // the entry's unpacked bytes (size and CRC come from it)
  uint8_t method = 0x33;
  uint8_t version = 20;
  uint16_t flags = 0x8000;
  Bytes after_name;  // header bytes behind the name (a comment, times, a salt, ...)
  bool break_header_crc = false;
};

Bytes EntryBlockBytes(const EntrySpec& entry);
// Any block: type, flags, header_size and extra header bytes after the first seven, then
// data (whose size goes into a packed_size field at offset 7 when flag 0x8000 is set).
Bytes RawBlockBytes(uint8_t type, uint16_t flags, uint16_t header_size, const Bytes& rest);
// Marker, archive header (with an optional comment inside it) and the blocks.
Bytes ArchiveBytes(const std::vector<Bytes>& blocks, bool solid = false, bool alt_marker = false,
                   const Bytes& archive_comment = {});

// A stored entry in a non-solid archive, and an LZ one.
Bytes StoredArchive(const std::string& name, const Bytes& data);

Bytes ToBytes(const std::string& text);
