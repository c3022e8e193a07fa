// CRC-32 as the archive format uses it: the reflected CRC-32 of zlib and ZIP (polynomial
// 0xEDB88320), started from all ones and complemented at the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rar_writer {

// The 256-entry table; the cipher's key schedule uses it too.
const uint32_t* Crc32Table();

// Continues a complete CRC-32: pass 0 to start, pass the previous result to go on.
uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t previous = 0);

}  // namespace rar_writer
