// Unpacked sizes that the packed data cannot hold: refused from the entry header, before the
// output block is reserved, with a line in the log.
#include <gtest/gtest.h>

#include <string>

#include "archive/load_report.h"
#include "archive/lz_decode.h"
#include "tests/archive/reader_test_util.h"

namespace {

// Where the size fields of the first block header lie: after the 7-byte marker and the
// 13-byte archive header, at offsets 7 (packed_size) and 11 (unpacked_size) of the block.
constexpr size_t FirstPackedSize = 7 + 13 + 7;
constexpr size_t FirstUnpackedSize = 7 + 13 + 11;

void Put32At(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// One entry whose header claims other sizes than its data has (the header CRC no longer
// matches, which is only a warning).
Bytes Claiming(const EntrySpec& entry, uint32_t unpacked, uint32_t packed) {
  Bytes archive = ArchiveBytes({EntryBlockBytes(entry)});
  Put32At(archive, FirstPackedSize, packed);
  Put32At(archive, FirstUnpackedSize, unpacked);
  return archive;
}

std::string ClaimMessage(uint32_t unpacked, uint32_t packed) {
  return "Error - entry claims " + std::to_string(unpacked) + " Bytes, more than its " +
         std::to_string(packed) + " packed Bytes can hold!";
}

}  // namespace

// A stored entry holds at most its packed bytes; a packed one at most 2,080 bytes for each
// (a one-bit code repeating a match of 260 bytes). Counted are only the packed bytes that
// the file really holds, whatever packed_size says. A claim within the bound is not refused
// by it: the entry's data and CRC decide as before.
TEST(SizeClaims, BeyondWhatThePackedDataCanHoldAreRefusedBeforeAllocation) {
  const Bytes data = ToBytes("sixteen bytes...");
  EntrySpec stored("claim.bin", data, data, 0x30);
  StreamWriter lz;
  lz.LzTables();
  lz.Literals("a short packed entry");
  const Bytes stream = lz.Finish();
  const auto packedSize = static_cast<uint32_t>(stream.size());
  EntrySpec packed("claim.bin", stream, ToBytes("a short packed entry"));
  const uint32_t packedMost = packedSize * MaxExpansion;

  const struct {
    const char* what;
    Bytes archive;
    bool refused;
    std::string message;
  } cases[] = {
      {"stored, almost 4 GiB", Claiming(stored, 4294967280u, 16), true,
       ClaimMessage(4294967280u, 16)},
      {"stored, one byte more than packed", Claiming(stored, 17, 16), true, ClaimMessage(17, 16)},
      {"stored, as many as packed", Claiming(stored, 16, 16), false, ""},
      {"stored, packed_size beyond the file", Claiming(stored, 4000000000u, 4000000000u), true,
       ClaimMessage(4000000000u, 16)},
      {"packed, 3,000,000,000", Claiming(packed, 3000000000u, packedSize), true,
       ClaimMessage(3000000000u, packedSize)},
      {"packed, one byte over the bound", Claiming(packed, packedMost + 1, packedSize), true,
       ClaimMessage(packedMost + 1, packedSize)},
      {"packed, at the bound", Claiming(packed, packedMost, packedSize), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = WriteTempArchive(c.archive, "claims");
    Extraction x = ExtractPath(path, "claim.bin");
    if (!c.refused) {
      for (const std::string& message : x.messages) {
        EXPECT_EQ(message.find("Error - entry claims"), std::string::npos) << message;
      }
      continue;
    }
    EXPECT_TRUE(x.Said(c.message));
    EXPECT_FALSE(x.ok);
    EXPECT_TRUE(x.block_null);
    EXPECT_TRUE(
        x.Said("Error - couldn't extract >claim.bin< and allocated 0 Bytes of unused "
               "memory!"));
    // The viewer's report of the load, and zyt check, name it in plain words.
    EXPECT_EQ(ExtractionProblem(x.result),
              "damaged: it claims more bytes than its packed data can hold");
  }
  // The entry at its true sizes extracts.
  EXPECT_TRUE(ExtractFrom(ArchiveBytes({EntryBlockBytes(stored)}), "claim.bin").ok);
  EXPECT_TRUE(ExtractFrom(ArchiveBytes({EntryBlockBytes(packed)}), "claim.bin").ok);
}
