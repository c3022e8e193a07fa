// CRC-32 of entry data and entry headers.
//
// Format notes: the standard reflected CRC-32 (polynomial 0xEDB88320, as in zlib and ZIP).
// A complete checksum starts from 0xFFFFFFFF and is complemented at the end; Crc32Update
// applies neither, so a checksum can be continued over several pieces (a header's fixed part,
// then its name). An entry header stores only the low 16 bits of its complemented CRC.
#pragma once

#include <cstdint>

// Fills the table of Reader.crc_table (done at the start of every extraction).
void BuildCrcTable();

// Continues crc over n bytes: with the CPU's carry-less multiply where it has one (x86-64),
// else eight bytes per step through the sliced tables.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t n);

// The same through the tables alone, whatever the CPU (for tests and measurements).
uint32_t Crc32Portable(uint32_t crc, const uint8_t* bytes, uint32_t n);

// The complete CRC-32 of n bytes (builds the table first).
uint32_t Crc32(const uint8_t* bytes, uint32_t n);
