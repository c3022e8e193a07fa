/*
 * Turns a password into four key words and a shuffled byte table, then enciphers 16-byte blocks
 * with them. The constructor shuffles the table first, because the password blocks it then runs
 * through EncipherBlock already use it. From then on the table stays fixed, while Advance changes
 * the keys after each block, so blocks must be enciphered in stream order.
 */
#include "archive/writer/cipher20.h"

#include <cstring>
#include <vector>

#include "archive/writer/crc32.h"

namespace rar_writer {

namespace {

// Only the starting order: each object copies it, since the shuffle rewrites the copy.
constexpr uint8_t InitialSubstitution[256] = {
    215, 19,  149, 35,  73,  197, 192, 205, 249, 28,  16,  119, 48,  221, 2,   42,  232, 1,   177,
    233, 14,  88,  219, 25,  223, 195, 244, 90,  87,  239, 153, 137, 255, 199, 147, 70,  92,  66,
    246, 13,  216, 40,  62,  29,  217, 230, 86,  6,   71,  24,  171, 196, 101, 113, 218, 123, 93,
    91,  163, 178, 202, 67,  44,  235, 107, 250, 75,  234, 49,  167, 125, 211, 83,  114, 157, 144,
    32,  193, 143, 36,  158, 124, 247, 187, 89,  214, 141, 47,  121, 228, 61,  130, 213, 194, 174,
    251, 97,  110, 54,  229, 115, 57,  152, 94,  105, 243, 212, 55,  209, 245, 63,  11,  164, 200,
    31,  156, 81,  176, 227, 21,  76,  99,  139, 188, 127, 17,  248, 51,  207, 120, 189, 210, 8,
    226, 41,  72,  183, 203, 135, 165, 166, 60,  98,  7,   122, 38,  155, 170, 69,  172, 252, 238,
    39,  134, 59,  128, 236, 27,  240, 80,  131, 3,   85,  206, 145, 79,  154, 142, 159, 220, 201,
    133, 74,  64,  20,  129, 224, 185, 138, 103, 173, 182, 43,  34,  254, 82,  198, 151, 231, 180,
    58,  10,  118, 26,  102, 12,  50,  132, 22,  191, 136, 111, 162, 179, 45,  4,   148, 108, 161,
    56,  78,  126, 242, 222, 15,  175, 146, 23,  33,  241, 181, 190, 77,  225, 0,   46,  169, 186,
    68,  95,  237, 65,  53,  208, 253, 168, 9,   18,  100, 52,  116, 184, 160, 96,  109, 37,  30,
    106, 140, 104, 150, 5,   204, 117, 112, 84};

// n must be 1..31: with 0 the right shift would be by 32, which is undefined.
uint32_t RotateLeft(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

uint32_t LoadWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreWord(uint8_t* p, uint32_t w) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(w >> (8 * i));
}

}  // namespace

// Key set-up: fixed start keys and table; the table is shuffled by pairs of password bytes,
// then the zero-padded password is enciphered block by block, which moves the keys on.
Cipher20::Cipher20(const std::string& password) {
  keys_[0] = 0xD3A3B879u;
  keys_[1] = 0x3F6D12F7u;
  keys_[2] = 0x7515A235u;
  keys_[3] = 0xA4E7F123u;
  std::memcpy(substitution_, InitialSubstitution, sizeof substitution_);

  const size_t n = password.size();
  // Zeros fill the rest, so an odd last byte pairs with a zero: n = 5 gives 32 bytes, and pair i =
  // 4 reads padded[5] = 0.
  std::vector<uint8_t> padded(((n + 15) / 16) * 16 + 16, 0);
  std::memcpy(padded.data(), password.data(), n);

  const uint32_t* crc = Crc32Table();
  for (uint32_t j = 0; j < 256; ++j) {
    for (size_t i = 0; i < n; i += 2) {
      // The subtraction may wrap below zero; the mask keeps the index in the table: byte 10 with j
      // = 12 gives 254.
      uint32_t a = crc[(padded[i] - j) & 0xFF] & 0xFF;
      uint32_t b = crc[(padded[i + 1] + j) & 0xFF] & 0xFF;
      // Walks a upward, modulo 256, until it meets b: from 250 to 3 makes 9 swaps, and equal
      // values make none.
      for (uint32_t step = 1; (a & 0xFF) != b; ++a, ++step) {
        uint8_t& x = substitution_[a & 0xFF];
        uint8_t& y = substitution_[(a + i + step) & 0xFF];
        std::swap(x, y);
      }
    }
  }
  // Only the key changes matter here; the enciphered password is dropped. An empty password leaves
  // the keys and table at their start values.
  for (size_t i = 0; i < n; i += 16) EncipherBlock(padded.data() + i);
}

uint32_t Cipher20::SubstWord(uint32_t t) const {
  return uint32_t{substitution_[t & 0xFF]} | uint32_t{substitution_[(t >> 8) & 0xFF]} << 8 |
         uint32_t{substitution_[(t >> 16) & 0xFF]} << 16 |
         uint32_t{substitution_[(t >> 24) & 0xFF]} << 24;
}

void Cipher20::EncipherBlock(uint8_t* block) {
  uint32_t a = LoadWord(block) ^ keys_[0];
  uint32_t b = LoadWord(block + 4) ^ keys_[1];
  uint32_t c = LoadWord(block + 8) ^ keys_[2];
  uint32_t d = LoadWord(block + 12) ^ keys_[3];
  for (int round = 0; round < 32; ++round) {
    uint32_t k = keys_[round & 3];
    uint32_t t1 = (c + RotateLeft(d, 11)) ^ k;
    uint32_t t2 = (d ^ RotateLeft(c, 17)) + k;
    uint32_t new_c = a ^ SubstWord(t1);
    uint32_t new_d = b ^ SubstWord(t2);
    a = c;
    b = d;
    c = new_c;
    d = new_d;
  }
  // The halves go out exchanged, which undoes the last round's swap, so deciphering can run the
  // same rounds with the round keys in reverse order.
  StoreWord(block, c ^ keys_[0]);
  StoreWord(block + 4, d ^ keys_[1]);
  StoreWord(block + 8, a ^ keys_[2]);
  StoreWord(block + 12, b ^ keys_[3]);
  Advance(block);
}

// After every block each key word takes in the CRC table entries of its ciphertext bytes.
void Cipher20::Advance(const uint8_t* cipher_bytes) {
  const uint32_t* crc = Crc32Table();
  // Ciphertext bytes 0, 4, 8 and 12 go into keys_[0], bytes 1, 5, 9 and 13 into keys_[1], and so
  // on.
  for (int p = 0; p < 16; ++p) keys_[p & 3] ^= crc[cipher_bytes[p]];
}

}  // namespace rar_writer
