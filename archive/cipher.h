// Deciphering of enciphered entries (entry flag 0x0004) when the caller gives a password.
//
// Format notes: entries of unpack version 20 use a cipher on 16-byte blocks, a Feistel
// network of 32 rounds over four little-endian words, keyed by four 32-bit words and a
// 256-byte substitution table that the password shuffles. After every block the four keys
// absorb the block's cipher bytes through the CRC-32 table, so blocks must pass through the
// cipher exactly once each, in stream order. The packed data of an enciphered entry is a
// whole number of blocks (the writer pads it); unpacked size and data CRC are those of the
// plain entry. Each enciphered entry starts again from the password; nothing carries over.
#pragma once

#include <cstdint>

// The cipher's keys and substitution table: what the password sets up and every block
// advances. The reader and the writer each keep their own.
struct CipherState {
  uint32_t keys[4];
  uint8_t substitution[256];
};

// Sets the keys and the substitution table from a zero-terminated password.
void SetPasswordKeys(CipherState& cipher, const char* password);

// Deciphers 16 bytes in place and advances the keys.
void DecipherBlock(CipherState& cipher, uint8_t* block);

// Enciphers 16 bytes in place and advances the keys (the password set-up uses it).
void EncipherBlock(CipherState& cipher, uint8_t* block);
