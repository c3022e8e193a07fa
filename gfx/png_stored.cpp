// PNG rows without a compressor, for builds without libpng (the browser's), which read no
// PNG files either: the image data
// is a zlib stream of stored deflate blocks. Files come out about as large as the pixels,
// and any PNG reader reads them as it reads compressed ones.
//
// Format notes: a PNG file is an 8-byte signature, then chunks: a 4-byte big-endian length,
// a 4-byte type, the data and the CRC-32 of type and data. IHDR gives width, height, bit
// depth 8 and colour type 6 (RGBA); IDAT holds the zlib stream of every row, each row led by
// its filter byte (0: none); IEND ends the file. The zlib stream is a 2-byte header (0x78
// 0x01), deflate blocks and the Adler-32 of the uncompressed bytes. A stored block is a byte
// with the final-block bit and type 00, then LEN and its complement NLEN (16 bits each,
// little-endian) and LEN bytes, at most 65,535.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/crc32.h"
#include "gfx/png_file.h"

namespace {

constexpr size_t StoredBlockMax = 65535;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

bool WriteChunk(FILE* file, const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  PutBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  uint32_t crc =
      ~Crc32Update(0xFFFFFFFFu, chunk.data() + 4, static_cast<uint32_t>(data.size() + 4));
  PutBigEndian(chunk, crc);
  return std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
}

// The rows from the top down, each led by filter byte 0.
std::vector<uint8_t> FilteredRows(uint32_t width, uint32_t height, const uint8_t* rgba) {
  size_t stride = size_t{width} * 4;
  std::vector<uint8_t> rows;
  rows.reserve((stride + 1) * height);
  for (uint32_t row = height; row-- > 0;) {
    rows.push_back(0);
    const uint8_t* from = rgba + row * stride;
    rows.insert(rows.end(), from, from + stride);
  }
  return rows;
}

uint32_t Adler32(const std::vector<uint8_t>& bytes) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

std::vector<uint8_t> StoredZlibStream(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> stream = {0x78, 0x01};
  size_t at = 0;
  do {
    size_t length = std::min(StoredBlockMax, bytes.size() - at);
    bool final = at + length == bytes.size();
    stream.push_back(final ? 1 : 0);
    stream.push_back(static_cast<uint8_t>(length));
    stream.push_back(static_cast<uint8_t>(length >> 8));
    stream.push_back(static_cast<uint8_t>(~length));
    stream.push_back(static_cast<uint8_t>(~length >> 8));
    stream.insert(stream.end(), bytes.begin() + at, bytes.begin() + at + length);
    at += length;
  } while (at < bytes.size());
  PutBigEndian(stream, Adler32(bytes));
  return stream;
}

}  // namespace

bool WritePngRows(FILE* file, uint32_t width, uint32_t height, const uint8_t* rgba) {
  static constexpr uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(Signature, 1, sizeof Signature, file) != sizeof Signature) return false;
  std::vector<uint8_t> header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  return WriteChunk(file, "IHDR", header) &&
         WriteChunk(file, "IDAT", StoredZlibStream(FilteredRows(width, height, rgba))) &&
         WriteChunk(file, "IEND", {});
}

bool ReadPngFile(const std::string&, uint32_t*, uint32_t*, std::vector<uint8_t>*) {
  return false;  // no decoder without libpng
}
