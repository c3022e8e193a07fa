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

// Sets the keys and the substitution table of Reader.cipher from a zero-terminated
// password (needs the CRC table).
void SetPasswordKeys(const char* password);

// Deciphers 16 bytes in place and advances the keys.
void DecipherBlock(uint8_t* block);

// Enciphers 16 bytes in place and advances the keys (the password set-up uses it).
void EncipherBlock(uint8_t* block);
