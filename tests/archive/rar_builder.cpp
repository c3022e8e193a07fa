/*
 * Assembles archives from the inside out. StreamWriter turns matches, literals and audio deltas
 * into Huffman codes in a BitWriter; the finished bytes become the packed part of an EntrySpec,
 * EntryBlockBytes puts a header before them, and ArchiveBytes joins the blocks behind the marker
 * and archive header. Tables have to be written before the symbols that use them. Nothing checks
 * that the packed bytes really unpack to the entry's data, so a test can also build streams that
 * do not.
 */
#include "tests/archive/rar_builder.h"

#include "archive/crc32.h"

namespace {

// A slot covers its base plus the value of its extra bits: slot 8 covers 8 to 9, slot 27 covers
// 224 to 255. Match lengths are 3 more than that.
constexpr uint32_t LengthBase[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10,  12,  14,  16,  20,
                                     24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
constexpr uint32_t LengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                     2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Each base is the sum of the ranges before it, so the widths here must agree with DistanceBits.
// Slot 13 starts at 96 with 5 extra bits; slot 47 starts at 0xF0000 with 16 and ends at the last
// byte of a 1 MiB window.
uint32_t DistanceBase(uint32_t d) {
  static uint32_t base[48];
  static bool built = false;
  if (!built) {
    uint32_t b = 0;
    for (uint32_t i = 0; i < 48; i++) {
      base[i] = b;
      b += 1u << (i < 4 ? 0 : i < 34 ? (i - 2) / 2 : 16);
    }
    built = true;
  }
  return base[d];
}

uint32_t DistanceBits(uint32_t d) {
  return d < 4 ? 0 : d < 34 ? (d - 2) / 2 : 16;
}

void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

void BitWriter::Put(uint32_t value, uint32_t bits) {
  for (uint32_t i = bits; i-- > 0;) {
    // A byte is added only when a bit needs it, so writing zero bits leaves the stream as it is.
    if (used_ == 0) bytes_.push_back(0);
    if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> used_);
    used_ = (used_ + 1) & 7;
  }
}

Bytes BitWriter::Finish() const {
  return bytes_;
}

// Codes of one length are consecutive in symbol order, and shorter codes come first: lengths 2, 1,
// 2 give 10, 0, 11. Lengths must stay below 16, the size of the count arrays.
HuffmanCode::HuffmanCode(const std::vector<uint8_t>& lengths)
    : lengths_(lengths), codes_(lengths.size()) {
  uint32_t count[16] = {};
  for (uint8_t l : lengths) count[l]++;
  // Symbols without a code must not shift the first code of length 1.
  count[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for (uint32_t l = 1; l < 16; l++) {
    code = (code + count[l - 1]) << 1;
    next[l] = code;
  }
  for (size_t s = 0; s < lengths.size(); s++) {
    if (lengths[s] != 0) codes_[s] = next[lengths[s]]++;
  }
}

void HuffmanCode::Put(BitWriter& out, uint32_t symbol) const {
  out.Put(codes_.at(symbol), lengths_.at(symbol));
}

StreamWriter::StreamWriter()
    : main_(std::vector<uint8_t>(298, 9)),
      distance_(std::vector<uint8_t>(48, 6)),
      repeat_(std::vector<uint8_t>(28, 5)),
      audio_(std::vector<uint8_t>(257, 9)) {}

void StreamWriter::Tables(const std::vector<uint8_t>& lengths, bool audio, uint32_t channels,
                          bool keep, const std::vector<uint8_t>& previous) {
  bits_.Put(audio ? 1 : 0, 1);
  bits_.Put(keep ? 1 : 0, 1);
  if (audio) bits_.Put(channels - 1, 2);
  HuffmanCode pre(std::vector<uint8_t>(19, 5));
  for (int i = 0; i < 19; i++) bits_.Put(5, 4);
  for (size_t i = 0; i < lengths.size(); i++) {
    uint8_t base = keep && i < previous.size() ? previous[i] : 0;
    // Lengths are sent as differences modulo 16: going from 9 to 6 writes 13, and 9 + 13 is 6
    // again modulo 16. The pre-code's symbols 16 to 18 are not used.
    pre.Put(bits_, (lengths[i] - base) & 15);
  }
}

void StreamWriter::LzTables(bool keep) {
  std::vector<uint8_t> lengths(374);
  for (size_t i = 0; i < lengths.size(); i++) lengths[i] = i < 298 ? 9 : i < 346 ? 6 : 5;
  // With keep the deltas all come out as 0, which is right only after a table with these same
  // lengths.
  Tables(lengths, false, 1, keep, lengths);
}

void StreamWriter::AudioTables(uint32_t channels) {
  // Every channel gets the same flat table, so the one audio_ code fits them all.
  Tables(std::vector<uint8_t>(257 * channels, 9), true, channels, false);
}

void StreamWriter::Symbol(uint32_t s) {
  main_.Put(bits_, s);
}

void StreamWriter::Bits(uint32_t value, uint32_t count) {
  bits_.Put(value, count);
}

void StreamWriter::Literals(const std::string& text) {
  for (char c : text) Literal(static_cast<uint8_t>(c));
}

// Takes the highest slot that starts at or below the distance, which must be 1 to 0x100000.
// Distance 100 gives slot 13 and extra value 100 - 96 - 1 = 3.
void StreamWriter::PutDistance(uint32_t distance) {
  uint32_t d = 47;
  while (DistanceBase(d) + 1 > distance) d--;
  distance_.Put(bits_, d);
  bits_.Put(distance - DistanceBase(d) - 1, DistanceBits(d));
}

void StreamWriter::Match(uint32_t length, uint32_t distance) {
  // The reader lengthens far matches by one at each of these limits, so that is taken off first:
  // length 10 at distance 0x2000 is written as 9, slot 6. The shortest length possible is thus 3,
  // 4 or 5.
  if (distance >= 0x2000) length--;
  if (distance >= 0x40000) length--;
  uint32_t k = 27;
  while (LengthBase[k] + 3 > length) k--;
  Symbol(270 + k);
  bits_.Put(length - LengthBase[k] - 3, LengthBits[k]);
  PutDistance(distance);
}

void StreamWriter::RecentMatch(uint32_t k, uint32_t length_slot, uint32_t extra) {
  Symbol(256 + k);
  repeat_.Put(bits_, length_slot);
  bits_.Put(extra, LengthBits[length_slot]);
}

void StreamWriter::RawMatch(uint32_t length_slot, uint32_t distance) {
  Symbol(270 + length_slot);
  bits_.Put(0, LengthBits[length_slot]);
  PutDistance(distance);
}

void StreamWriter::AudioDelta(uint32_t, uint32_t delta) {
  audio_.Put(bits_, delta);
}

Bytes EntryBlockBytes(const EntrySpec& e) {
  Bytes h;
  Put16(h, 0);
  h.push_back(0x74);
  Put16(h, e.flags);
  // 32 is the size of the fixed fields, including the two CRC bytes.
  Put16(h, static_cast<uint32_t>(32 + e.name.size() + e.after_name.size()));
  Put32(h, static_cast<uint32_t>(e.packed.size()));
  Put32(h, static_cast<uint32_t>(e.data.size()));
  h.push_back(3);  // host OS
  Put32(h, Crc32(e.data.data(), static_cast<uint32_t>(e.data.size())));
  Put32(h, 0);
  h.push_back(e.version);
  h.push_back(e.method);
  Put16(h, static_cast<uint32_t>(e.name.size()));
  Put32(h, 0x20);
  h.insert(h.end(), e.name.begin(), e.name.end());
  // The CRC runs from the type byte to the end of the name. Bytes after the name are added later:
  // they count in the header size but not in the CRC.
  uint32_t crc = Crc32(h.data() + 2, static_cast<uint32_t>(h.size() - 2)) & 0xFFFF;
  if (e.break_header_crc) crc ^= 0x5A5A;
  h[0] = static_cast<uint8_t>(crc);
  h[1] = static_cast<uint8_t>(crc >> 8);
  h.insert(h.end(), e.after_name.begin(), e.after_name.end());
  h.insert(h.end(), e.packed.begin(), e.packed.end());
  return h;
}

// The CRC stays zero and header_size is written as given, even if it does not fit rest.
Bytes RawBlockBytes(uint8_t type, uint16_t flags, uint16_t header_size, const Bytes& rest) {
  Bytes h;
  Put16(h, 0);
  h.push_back(type);
  Put16(h, flags);
  Put16(h, header_size);
  h.insert(h.end(), rest.begin(), rest.end());
  return h;
}

Bytes ArchiveBytes(const std::vector<Bytes>& blocks, bool solid, bool alt_marker,
                   const Bytes& archive_comment) {
  Bytes a = alt_marker ? ToBytes("Morvel!") : Bytes{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
  Bytes h;
  h.push_back(0x73);
  Put16(h, solid ? 0x0008 : 0);
  // 13 includes the two CRC bytes, which are not in h but go into the archive just before it.
  Put16(h, static_cast<uint32_t>(13 + archive_comment.size()));
  Put16(h, 0);
  Put32(h, 0);
  h.insert(h.end(), archive_comment.begin(), archive_comment.end());
  uint32_t crc = Crc32(h.data(), static_cast<uint32_t>(h.size()));
  Put16(a, crc & 0xFFFF);
  a.insert(a.end(), h.begin(), h.end());
  for (const Bytes& b : blocks) a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes StoredArchive(const std::string& name, const Bytes& data) {
  EntrySpec e{name, data, data, 0x30};
  return ArchiveBytes({EntryBlockBytes(e)});
}

Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}
