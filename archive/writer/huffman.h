// Canonical Huffman codes as the decoder builds them: symbols ordered by code length, ties by
// symbol value, codes counted up from zero; lengths 1..15, 0 for a symbol without a code.
#pragma once

#include <cstdint>
#include <vector>

namespace rar_writer {

// Code lengths for the given symbol frequencies, at most max_length bits. The code is always
// complete (its Kraft sum is exactly 1): when fewer than two symbols occur, unused symbols
// are given codes to make two.
std::vector<uint8_t> BuildCodeLengths(const std::vector<uint32_t>& frequencies, int max_length);

// The canonical code of every symbol with a nonzero length.
std::vector<uint16_t> CanonicalCodes(const std::vector<uint8_t>& lengths);

// Sum of frequency x length, the bits the symbols cost with these lengths.
uint64_t CodedBits(const std::vector<uint32_t>& frequencies, const std::vector<uint8_t>& lengths);

}  // namespace rar_writer
