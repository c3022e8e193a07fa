#include "archive/cipher.h"

#include <bit>
#include <cstring>

#include "archive/crc32.h"

namespace {

// The substitution table before the password shuffles it.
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

uint32_t ReadWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void WriteWord(uint8_t* p, uint32_t w) {
  p[0] = static_cast<uint8_t>(w);
  p[1] = static_cast<uint8_t>(w >> 8);
  p[2] = static_cast<uint8_t>(w >> 16);
  p[3] = static_cast<uint8_t>(w >> 24);
}

// Each byte of the word replaced by its substitution entry.
uint32_t SubstWord(const uint8_t* s, uint32_t t) {
  return uint32_t{s[t & 0xFF]} | uint32_t{s[(t >> 8) & 0xFF]} << 8 |
         uint32_t{s[(t >> 16) & 0xFF]} << 16 | uint32_t{s[t >> 24]} << 24;
}

// The keys absorb the cipher bytes of the block just processed, in either direction.
void AdvanceKeys(CipherState& cipher, const uint8_t* cipher_bytes) {
  for (int p = 0; p < 16; p++) cipher.keys[p & 3] ^= CrcTable[cipher_bytes[p]];
}

// The 32 rounds. Enciphering takes the keys K0, K1, K2, K3, K0, ...; deciphering the same
// network with the keys in reverse order K3, K2, K1, K0, K3, ...
void TransformBlock(const CipherState& cipher, uint8_t* block, bool decipher) {
  const uint32_t* k = cipher.keys;
  uint32_t a = ReadWord(block) ^ k[0];
  uint32_t b = ReadWord(block + 4) ^ k[1];
  uint32_t c = ReadWord(block + 8) ^ k[2];
  uint32_t d = ReadWord(block + 12) ^ k[3];
  for (int r = 0; r < 32; r++) {
    uint32_t key = k[decipher ? (31 - r) & 3 : r & 3];
    uint32_t t1 = (c + std::rotl(d, 11)) ^ key;
    uint32_t t2 = (d ^ std::rotl(c, 17)) + key;
    uint32_t new_c = a ^ SubstWord(cipher.substitution, t1);
    uint32_t new_d = b ^ SubstWord(cipher.substitution, t2);
    a = c;
    b = d;
    c = new_c;
    d = new_d;
  }
  WriteWord(block, c ^ k[0]);
  WriteWord(block + 4, d ^ k[1]);
  WriteWord(block + 8, a ^ k[2]);
  WriteWord(block + 12, b ^ k[3]);
}

// Two bytes of the password at a time shuffle the substitution table, 256 times over.
void ShuffleSubstitution(CipherState& cipher, const uint8_t* p, uint32_t n) {
  uint8_t* s = cipher.substitution;
  for (uint32_t j = 0; j < 256; j++) {
    for (uint32_t i = 0; i < n; i += 2) {
      uint32_t a = CrcTable[(p[i] - j) & 0xFF] & 0xFF;
      uint32_t b = CrcTable[(p[i + 1] + j) & 0xFF] & 0xFF;
      for (uint32_t step = 1; (a & 0xFF) != b; a++, step++) {
        uint8_t t = s[a & 0xFF];
        s[a & 0xFF] = s[(a + i + step) & 0xFF];
        s[(a + i + step) & 0xFF] = t;
      }
    }
  }
}

}  // namespace

void SetPasswordKeys(CipherState& cipher, const char* password) {
  uint8_t padded[256 + 16] = {};
  uint32_t n = static_cast<uint32_t>(strnlen(password, 255));
  std::memcpy(padded, password, n);

  cipher.keys[0] = 0xD3A3B879u;
  cipher.keys[1] = 0x3F6D12F7u;
  cipher.keys[2] = 0x7515A235u;
  cipher.keys[3] = 0xA4E7F123u;
  std::memcpy(cipher.substitution, InitialSubstitution, 256);
  ShuffleSubstitution(cipher, padded, n);
  // Enciphering the zero-padded password leaves the keys it advanced; the text is dropped.
  for (uint32_t i = 0; i < n; i += 16) EncipherBlock(cipher, padded + i);
}

void EncipherBlock(CipherState& cipher, uint8_t* block) {
  TransformBlock(cipher, block, false);
  AdvanceKeys(cipher, block);
}

void DecipherBlock(CipherState& cipher, uint8_t* block) {
  uint8_t cipher_bytes[16];
  std::memcpy(cipher_bytes, block, 16);
  TransformBlock(cipher, block, true);
  AdvanceKeys(cipher, cipher_bytes);
}
