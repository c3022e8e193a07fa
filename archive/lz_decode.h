// LZ decoding of a packed entry into the 1 MiB circular window, and from there into the
// output block.
//
// Format notes: symbols of the main table mean
//   0..255    a literal byte
//   256       repeat the last match (same length, same distance)
//   257..260  a match at the 1st..4th most recent distance, length from the repeat table
//   261..268  a match of length 2 at a short distance (up to 256)
//   269       new tables follow
//   270..297  a match: length slot, then a distance slot from the distance table
// A slot is a base plus extra bits read right after the symbol. Long distances make
// matches one byte longer (from 0x2000 on) and two (from 0x40000 on); matches at a recent
// distance also from 0x101 on. Distances run up to 1,048,576 (the whole window). Every
// match, also a repeat, pushes its distance onto a ring of the four most recent ones.
// A table header may switch to the audio mode, where each symbol is a byte delta for the
// audio predictor and symbol 256 brings new tables.
//
// The most a packed entry can expand: every symbol takes at least one bit (the shortest code
// is one bit long), and the most one symbol can produce is the longest match, 260 bytes
// (length base 224, plus 3, plus 31 from five extra bits, plus 2 for a long distance). A
// one-bit code for symbol 256 can repeat such a match again and again, so one packed byte
// yields at most 8 x 260 = 2,080 bytes. An entry that claims more is damaged.
#pragma once

#include <cstdint>

#include "archive/reader_state.h"

inline constexpr uint32_t LongestMatch = 260;
inline constexpr uint32_t MaxExpansion = 8 * LongestMatch;  // unpacked bytes per packed byte

// Start-of-entry reset: the bit reader always; everything else (window, distances, audio
// state, previous lengths) only for an entry that does not continue a solid stream.
void ResetDecoder(ReaderState& reader);

// Decodes the current entry (set up by the extraction: entry header, packed bytes left,
// bytes left, found flag, output block or running CRC) into the window, flushing it to the
// output block (or through the CRC) when the entry is the wanted one.
void Decompress(ReaderState& reader, uint8_t* window);

// Moves the bytes decoded since the last flush to the output block.
void FlushWindow(ReaderState& reader);
