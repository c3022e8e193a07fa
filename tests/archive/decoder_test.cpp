// The decoder: CRC-32, the cipher, code lengths, LZ matches and the audio predictor. Built
// streams are checked against what they must produce and, where unar can judge them, against
// unar too.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "archive/audio_decode.h"
#include "archive/cipher.h"
#include "archive/crc32.h"
#include "archive/huffman.h"
#include "archive/reader_state.h"
#include "tests/archive/reader_test_util.h"

namespace {

TEST(Crc32, KnownValues) {
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>("abc"), 3), 0x352441C2u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

// The carry-less multiply (where the CPU has it) and the sliced tables agree with the plain
// byte-wise table loop, for every length up to 300 and some long ones, from any alignment,
// continued from any CRC.
TEST(Crc32, FastPathsAgreeWithTheTableLoop) {
  Bytes data(70000);
  uint32_t seed = 5;
  for (uint8_t& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  auto byte_wise = [](uint32_t crc, const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n; i++) crc = CrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
  };
  std::vector<uint32_t> lengths;
  for (uint32_t n = 0; n <= 300; n++) lengths.push_back(n);
  for (uint32_t n : {1023u, 1024u, 4097u, 65536u + 13}) lengths.push_back(n);
  for (uint32_t n : lengths) {
    for (uint32_t offset : {0u, 1u, 7u, 13u}) {
      uint32_t start = 0xFFFFFFFFu ^ (n * 2654435761u);
      uint32_t expected = byte_wise(start, data.data() + offset, n);
      EXPECT_EQ(Crc32Update(start, data.data() + offset, n), expected) << n << " at " << offset;
      EXPECT_EQ(Crc32Portable(start, data.data() + offset, n), expected) << n << " at " << offset;
    }
  }
}

Bytes Hex(std::initializer_list<int> values) {
  return Bytes(values.begin(), values.end());
}

TEST(Cipher, TestVector) {
  CipherState cipher{};
  SetPasswordKeys(cipher, "Zyt-Pack#1");
  EXPECT_EQ(cipher.keys[0], 0xFA7A71E1u);
  EXPECT_EQ(cipher.keys[1], 0xD2D591D7u);
  EXPECT_EQ(cipher.keys[2], 0x1613CEECu);
  EXPECT_EQ(cipher.keys[3], 0x9F89D1EBu);
  EXPECT_EQ(Bytes(cipher.substitution, cipher.substitution + 16),
            Hex({0x3c, 0x56, 0x63, 0xa1, 0xaa, 0x4d, 0x84, 0x1f, 0xd6, 0x6c, 0x83, 0x9c, 0x4b, 0x0b,
                 0x09, 0x3b}));
  Bytes block = Hex({0xe8, 0x27, 0x53, 0x72, 0x5e, 0x38, 0x16, 0xf6, 0x6d, 0x70, 0x12, 0x75, 0xec,
                     0x9b, 0xe6, 0xe5});
  DecipherBlock(cipher, block.data());
  EXPECT_EQ(block, ToBytes("ZYT Pack cipher!"));
  EXPECT_EQ(cipher.keys[0], 0x42C7D4EEu);
  EXPECT_EQ(cipher.keys[3], 0x85530596u);

  SetPasswordKeys(cipher, "password");
  EXPECT_EQ(cipher.keys[0], 0xE916E9B7u);
  EXPECT_EQ(cipher.keys[1], 0x906709BBu);
  EXPECT_EQ(cipher.keys[2], 0xB0AF998Bu);
  EXPECT_EQ(cipher.keys[3], 0x6DEBD1A5u);
}

// A stored enciphered entry whose size is not a multiple of 16: the last block is
// deciphered whole but only its first bytes reach the (exactly sized) output block.
TEST(Cipher, StoredEntryWithPartialLastBlock) {
  Bytes cipher_text = Hex({0xe8, 0x27, 0x53, 0x72, 0x5e, 0x38, 0x16, 0xf6, 0x6d, 0x70, 0x12, 0x75,
                           0xec, 0x9b, 0xe6, 0xe5});
  for (size_t size : {16u, 5u, 0u}) {
    Bytes plain = ToBytes(std::string("ZYT Pack cipher!").substr(0, size));
    Bytes archive =
        ArchiveBytes({EntryBlockBytes({"c.txt", cipher_text, plain, 0x30, 20, 0x8004})});
    Extraction x = ExtractFrom(archive, "c.txt", "Zyt-Pack#1");
    ASSERT_TRUE(x.ok) << size;
    EXPECT_EQ(x.data, plain);
    EXPECT_FALSE(ExtractFrom(archive, "c.txt").ok && size > 0);  // no password: as stored
  }
  // With a password, an entry without the enciphered flag is read as it is.
  Bytes plain = ToBytes("plain");
  EXPECT_TRUE(ExtractFrom(StoredArchive("p.txt", plain), "p.txt", "Zyt-Pack#1").ok);
  // Older cipher versions are not deciphered.
  Extraction x =
      ExtractFrom(ArchiveBytes({EntryBlockBytes({"o.txt", cipher_text, plain, 0x30, 15, 0x8004})}),
                  "o.txt", "pw");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Old Crypt() not supported!"));
}

// Loads raw stream bytes as the packed input, as if just filled.
void LoadInput(ReaderState& reader, const Bytes& bytes) {
  std::memset(&reader.input, 0, sizeof reader.input);
  std::memcpy(reader.input.bytes, bytes.data(), bytes.size());
  reader.input.top = static_cast<int32_t>(bytes.size());
  reader.extraction.packed_bytes_left = 0;
}

TEST(CodeLengths, DeltasRunsAndChannels) {
  auto state = std::make_unique<ReaderState>();
  ReaderState& reader = *state;
  // Previous length 3, then a delta 15 on it: (15 + 3) mod 16 = 2.
  std::memset(reader.tables.previous_lengths, 0, MaxTableLengths);
  reader.tables.previous_lengths[0] = 3;
  StreamWriter w;
  std::vector<uint8_t> lengths(374, 0);
  w.bits().Put(0b01, 2);  // LZ mode, keep previous lengths
  for (int i = 0; i < 19; i++) w.bits().Put(5, 4);
  HuffmanCode pre(std::vector<uint8_t>(19, 5));
  pre.Put(w.bits(), 15);  // position 0: delta 15
  pre.Put(w.bits(), 17);  // three zeros (extra 0)
  w.bits().Put(0, 3);
  pre.Put(w.bits(), 16);  // repeat the zero 3 times
  w.bits().Put(0, 2);
  for (int i = 7; i < 300; i++) pre.Put(w.bits(), 1);  // deltas on 0
  pre.Put(w.bits(), 18);                               // 138 zeros from position 300, cut at 374
  w.bits().Put(127, 7);
  pre.Put(w.bits(), 18);  // must not be read as part of this table
  LoadInput(reader, w.Finish());
  ReadCodeLengths(reader);
  EXPECT_FALSE(reader.tables.audio_mode);
  EXPECT_EQ(reader.tables.previous_lengths[0], 2);
  EXPECT_EQ(reader.tables.previous_lengths[6], 0);
  EXPECT_EQ(reader.tables.previous_lengths[299], 1);
  EXPECT_EQ(reader.tables.previous_lengths[300], 0);
  EXPECT_EQ(reader.tables.previous_lengths[373], 0);
  uint32_t pos_after = static_cast<uint32_t>(reader.input.pos) * 8 + reader.input.bit;
  EXPECT_EQ(pos_after, 2u + 76 + 5 + 5 + 3 + 5 + 2 + 293 * 5 + 5 + 7);

  // An audio header with four channels, then one with two while channel 3 is current.
  StreamWriter a;
  a.AudioTables(4);
  LoadInput(reader, a.Finish());
  ReadCodeLengths(reader);
  EXPECT_TRUE(reader.tables.audio_mode);
  EXPECT_EQ(reader.tables.channel_count, 4u);
  reader.tables.current_channel = 3;
  StreamWriter b;
  b.AudioTables(2);
  LoadInput(reader, b.Finish());
  ReadCodeLengths(reader);
  EXPECT_EQ(reader.tables.channel_count, 2u);
  EXPECT_EQ(reader.tables.current_channel, 0u);
}

TEST(DecodeTable, DamagedLengthsStayInside) {
  // Oversubscribed lengths (all 1) and no lengths at all: symbols stay within the table.
  DecodeTable table;
  auto state = std::make_unique<ReaderState>();
  ReaderState& reader = *state;
  for (uint8_t length : {1, 0, 15}) {
    std::vector<uint8_t> lengths(MainSymbols, length);
    BuildDecodeTable(lengths.data(), table, MainSymbols);
    for (uint32_t v = 0; v < 0x10000; v += 2) {
      LoadInput(reader, {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0});
      EXPECT_LT(DecodeSymbol(table, reader.input), MainSymbols);
    }
  }
}

// The lookup tables of the decoding loops give, for every 16-bit stream prefix, the entry of
// the symbol and the code length that the format's own decoding (limits, first_index)
// gives: for well-formed lengths, lengths longer than the lookup, oversubscribed and empty
// ones, in the main table and the distance table.
TEST(DecodeTable, LookupAgreesWithTheLongWay) {
  DecodeTable table;
  uint32_t seed = 77;
  auto random_lengths = [&seed](uint32_t n, uint32_t max) {
    std::vector<uint8_t> lengths(n);
    for (uint8_t& l : lengths)
      l = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16) % (max + 1);
    return lengths;
  };
  std::vector<std::vector<uint8_t>> cases = {
      std::vector<uint8_t>(MainSymbols, 1), std::vector<uint8_t>(MainSymbols, 0),
      std::vector<uint8_t>(MainSymbols, 15), random_lengths(MainSymbols, 15),
      random_lengths(MainSymbols, 9)};
  // A complete code with lengths 8..15: most codes take the long way.
  std::vector<uint8_t> complete(MainSymbols, 9);
  for (uint32_t i = 0; i < 40; i++) complete[i] = 8;
  for (uint32_t i = 250; i < MainSymbols; i++) complete[i] = static_cast<uint8_t>(10 + i % 6);
  cases.push_back(complete);
  for (const auto& lengths : cases) {
    for (const SymbolMeanings* meanings : {&MainMeanings, &DistanceMeanings}) {
      uint32_t n = meanings == &MainMeanings ? MainSymbols : DistanceSymbols;
      BuildDecodeTable(lengths.data(), table, n, *meanings);
      for (uint32_t v = 0; v < 0x10000; v++) {
        uint32_t length;
        uint32_t symbol = DecodeSymbolSlow(table, v & 0xFFFE, &length);
        uint64_t window = uint64_t{v} << 48 | 0x0000A5A5A5A5A5A5u;
        ASSERT_EQ(DecodeEntry(table, window), (*meanings)[symbol] | length) << v;
      }
    }
  }
}

// Output of an LZ stream on a plain byte vector: what the window must produce.
struct LzModel {
  Bytes out;
  void Literals(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
  void Copy(size_t length, size_t distance) {
    for (size_t i = 0; i < length; i++) {
      out.push_back(distance <= out.size() ? out[out.size() - distance] : 0);
    }
  }
};

// Writes n bytes through literals and long matches at distance `period`.
void Fill(StreamWriter& w, LzModel& m, size_t n) {
  std::string pattern;
  for (int i = 0; i < 251; i++) pattern += static_cast<char>(i * 7 + 3);
  w.Literals(pattern);
  m.Literals(pattern);
  while (m.out.size() + 258 <= n) {
    w.Match(258, 251);
    m.Copy(258, 251);
  }
  while (m.out.size() < n) {
    w.Literal(static_cast<uint8_t>(m.out.size()));
    m.out.push_back(static_cast<uint8_t>(m.out.size()));
  }
}

struct LzCase {
  const char* what;
  std::function<void(StreamWriter&, LzModel&)> build;
  bool unar_judges = true;
};

const LzCase LzCases[] = {
    {"distance 1, length 10",
     [](StreamWriter& w, LzModel& m) {
       w.Literal('A'), m.Literals("A");
       w.Match(10, 1), m.Copy(10, 1);
     }},
    {"symbol 256 right after the reset copies nothing",
     [](StreamWriter& w, LzModel& m) {
       w.Symbol(256);
       w.Literals("B"), m.Literals("B");
     }},
    {"repeat of the last match and the recent-distance ring",
     [](StreamWriter& w, LzModel& m) {
       w.Literals("abcdefgh"), m.Literals("abcdefgh");
       w.Match(4, 8), m.Copy(4, 8);                // ring: 8
       w.Match(3, 5), m.Copy(3, 5);                // ring: 8 5
       w.Symbol(256), m.Copy(3, 5);                // ring: 8 5 5
       w.RecentMatch(3, 0, 0), m.Copy(2, 8);       // 3rd most recent: 8, length 2
       w.RecentMatch(1, 9, 1), m.Copy(13, 8);      // most recent: 8, slot 9 (10) + 1 + 2
       w.Symbol(261), w.Bits(2, 2), m.Copy(2, 3);  // short distance 0 + 1 + 2
       w.Symbol(268), w.Bits(0, 6), m.Copy(2, 193);
     }},
    {"a match across the end of the window",
     [](StreamWriter& w, LzModel& m) {
       Fill(w, m, WindowSize - 5);
       w.Literals("wxyz"), m.Literals("wxyz");
       w.Match(12, 3), m.Copy(12, 3);    // the target wraps
       w.Match(20, 30), m.Copy(20, 30);  // the source wraps
       w.Match(258, 1000), m.Copy(258, 1000);
     }},
    {"the largest distance reads the byte at the write position",
     [](StreamWriter& w, LzModel& m) {
       Fill(w, m, WindowSize + 77);
       w.Match(40, WindowSize), m.Copy(40, WindowSize);
       w.Match(5, WindowSize - 1), m.Copy(5, WindowSize - 1);
     }},
    {"length adjustments of new matches at 0x2000 and 0x40000",
     [](StreamWriter& w, LzModel& m) {
       Fill(w, m, 0x40000 + 10);
       w.RawMatch(0, 0x1FFF), m.Copy(3, 0x1FFF);
       w.RawMatch(0, 0x2000), m.Copy(4, 0x2000);
       w.RawMatch(0, 0x3FFFF), m.Copy(4, 0x3FFFF);
       w.RawMatch(0, 0x40000), m.Copy(5, 0x40000);
     }},
    {"length adjustments of recent matches at 0x101, 0x2000 and 0x40000",
     [](StreamWriter& w, LzModel& m) {
       Fill(w, m, 0x40000 + 10);
       const uint32_t distances[] = {0x100, 0x101, 0x2000, 0x40000};
       const uint32_t lengths[] = {2, 3, 4, 5};
       for (int i = 0; i < 4; i++) {
         w.Match(200, distances[i]), m.Copy(200, distances[i]);
         w.RecentMatch(1, 0, 0), m.Copy(lengths[i], distances[i]);
       }
     }},
    {"a table change in the middle of an entry",
     [](StreamWriter& w, LzModel& m) {
       w.Literals("before "), m.Literals("before ");
       w.Symbol(269);
       w.LzTables(true);
       w.Match(6, 7), m.Copy(6, 7);
     }},
};

class LzTest : public testing::TestWithParam<LzCase> {};

TEST_P(LzTest, DecodesLikeTheModel) {
  const LzCase& c = GetParam();
  StreamWriter w;
  LzModel m;
  w.LzTables();
  c.build(w, m);
  Bytes archive = ArchiveBytes({EntryBlockBytes({"lz.bin", w.Finish(), m.out})});
  Extraction x = ExtractFrom(archive, "lz.bin");
  ASSERT_TRUE(x.ok) << c.what;
  ASSERT_TRUE(x.data == m.out) << c.what;
  if (!c.unar_judges || !HaveUnar()) return;
  bool unar_ok = false;
  EXPECT_TRUE(UnarSingle(archive, "lz", &unar_ok) == m.out) << c.what;
  EXPECT_TRUE(unar_ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, LzTest, testing::ValuesIn(LzCases), [](const auto& testCase) {
  std::string name = testCase.param.what;
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// In a solid archive an entry that starts a new stream (no flag 0x0010) finds the window
// zero again, whatever the entries before wrote: a few KB, or more than the whole window.
// Its matches reach back past its start, into bytes the entry before wrote, and read zeros.
TEST(Lz, NewStreamStartsFromAZeroWindow) {
  for (size_t before : {size_t{5000}, size_t{WindowSize + 77}}) {
    StreamWriter first;
    LzModel a;
    first.LzTables();
    Fill(first, a, before);
    StreamWriter second;
    LzModel b;
    second.LzTables();
    second.Literals("xy"), b.Literals("xy");
    second.Match(20, WindowSize - 1000), b.Copy(20, WindowSize - 1000);  // from byte 1,002 on
    second.Match(20, 30), b.Copy(20, 30);  // from the window's last bytes on
    Bytes archive = ArchiveBytes({EntryBlockBytes({"a.bin", first.Finish(), a.out}),
                                  EntryBlockBytes({"b.bin", second.Finish(), b.out})},
                                 /*solid=*/true);
    Extraction x = ExtractFrom(archive, "b.bin");
    ASSERT_TRUE(x.ok) << before;
    EXPECT_TRUE(x.data == b.out) << before;
  }
}

// A last match longer than the bytes left: the flush would pass the entry's size.
TEST(Lz, OverrunFailsTheEntry) {
  StreamWriter w;
  w.LzTables();
  w.Literal('A');
  w.Match(10, 1);
  Extraction x = ExtractFrom(
      ArchiveBytes({EntryBlockBytes({"o.bin", w.Finish(), ToBytes("AAAAA")})}), "o.bin");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("Fatal! Buffer overrun during decompression!"));
  EXPECT_TRUE(x.Said("CRC32 error - file couldn't be decompressed correctly!"));
}

// Damaged data ends: once the packed data is used up, decoding stops.
TEST(Lz, DamagedDataEnds) {
  // Only symbol 256 (a repeat of a zero-length match) and one literal have codes: a stream of
  // one-bits repeats nothing, forever if nothing stopped it.
  StreamWriter w;
  std::vector<uint8_t> lengths(374, 0);
  lengths['a'] = 1;
  lengths[256] = 1;
  w.Tables(lengths, false, 1, false);
  for (int i = 0; i < 20000; i++) w.Bits(0xFF, 8);
  w.Bits(0xF, 4);  // the tables took 1,948 bits: no zero padding bits at the end either
  Extraction x =
      ExtractFrom(ArchiveBytes({EntryBlockBytes({"d.bin", w.Finish(), ToBytes("aaaa")})}), "d.bin");
  EXPECT_FALSE(x.ok);
  EXPECT_TRUE(x.Said("CRC32 error - file couldn't be decompressed correctly!"));

  // Random packed bytes, in the LZ and the audio mode, and entries with no packed data.
  uint32_t seed = 12345;
  for (int round = 0; round < 40; round++) {
    Bytes junk(round * 300);
    for (uint8_t& b : junk) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    if (!junk.empty()) junk[0] = round % 2 ? 0x80 : 0x00;
    Bytes big(200000, 'x');
    EXPECT_FALSE(ExtractFrom(ArchiveBytes({EntryBlockBytes({"r.bin", junk, big})}), "r.bin").ok);
  }
}

// One byte delta through the predictor of the current channel.
uint8_t DecodeSample(ReaderState& reader, uint32_t delta) {
  return DecodeAudioSample(reader.audio, reader.tables.current_channel, delta);
}

TEST(Audio, PredictorFirstBytesAndFirstWeightMove) {
  auto state = std::make_unique<ReaderState>();
  ReaderState& reader = *state;
  EXPECT_EQ(DecodeSample(reader, 0), 0);
  EXPECT_EQ(DecodeSample(reader, 1), 0xFF);
  // Bytes rising by 4: every candidate move predicts better than none, so the weights move,
  // but not before the 32nd byte.
  for (int i = 3; i <= 31; i++) DecodeSample(reader, 0xFC);
  const AudioChannelState& s = reader.audio.channels[0];
  auto any_weight = [&s] {
    return s.weights[0] | s.weights[1] | s.weights[2] | s.weights[3] | s.weights[4];
  };
  EXPECT_EQ(any_weight(), 0);
  DecodeSample(reader, 0xFC);
  EXPECT_NE(any_weight(), 0);
  for (uint32_t sum : s.error_sums) EXPECT_EQ(sum, 0u);
}

// Audio streams over one to four channels, a switch of channel count and back to LZ, in a
// solid pair of entries: the bytes must agree with unar.
TEST(Audio, StreamsAgreeWithUnar) {
  uint32_t seed = 99;
  auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
  StreamWriter w1, w2;
  std::vector<uint32_t> deltas1, deltas2;
  w1.AudioTables(3);
  for (int i = 0; i < 3000; i++) {
    deltas1.push_back((next() % 9 + (next() % 2 ? 0 : 251)) & 0xFF);
    w1.AudioDelta(0, deltas1.back());
  }
  w1.AudioDelta(0, 256);
  w1.AudioTables(2);
  for (int i = 0; i < 2000; i++) {
    deltas2.push_back(next() % 5);
    w1.AudioDelta(0, deltas2.back());
  }
  w1.AudioDelta(0, 256);
  w1.LzTables();
  w1.Literals("lz again");

  // The bytes the predictor gives for those deltas: the same code decodes them, unar judges.
  auto state = std::make_unique<ReaderState>();
  ReaderState& reader = *state;
  Bytes first;
  auto run = [&first, &reader](const std::vector<uint32_t>& deltas, uint32_t channels) {
    for (uint32_t d : deltas) {
      first.push_back(DecodeSample(reader, d));
      if (++reader.tables.current_channel == channels) reader.tables.current_channel = 0;
    }
  };
  run(deltas1, 3);
  if (reader.tables.current_channel >= 2) reader.tables.current_channel = 0;
  run(deltas2, 2);
  for (char c : std::string("lz again")) first.push_back(static_cast<uint8_t>(c));
  // The second entry continues the stream, back in the audio mode.
  w2.Symbol(269);
  w2.AudioTables(1);
  Bytes second;
  for (int i = 0; i < 700; i++) {
    uint32_t d = next() % 7;
    w2.AudioDelta(0, d);
    second.push_back(DecodeSample(reader, d));
  }
  Bytes archive =
      ArchiveBytes({EntryBlockBytes({"one.raw", w1.Finish(), first}),
                    EntryBlockBytes({"two.raw", w2.Finish(), second, 0x33, 20, 0x8010})},
                   true);
  Extraction x = ExtractFrom(archive, "two.raw");
  ASSERT_TRUE(x.ok);
  EXPECT_TRUE(x.data == second);
  if (!HaveUnar()) GTEST_SKIP() << "unar not installed";
  auto files = UnarFiles(WriteTempArchive(archive, "audio-unar"));
  ASSERT_EQ(files.size(), 2u);
  for (auto& [name, data] : files)
    EXPECT_TRUE(data == (name == "one.raw" ? first : second)) << name;
}

}  // namespace
