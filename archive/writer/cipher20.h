// The RAR 2.0 entry cipher, enciphering direction: a 32-round Feistel network on 16-byte
// blocks whose four key words are set from the password and then changed by every
// ciphertext block. Every enciphered entry starts again from the password.
#pragma once

#include <cstdint>
#include <string>

namespace rar_writer {

class Cipher20 {
 public:
  explicit Cipher20(const std::string& password);

  // Enciphers 16 bytes in place and advances the keys with the ciphertext.
  void EncipherBlock(uint8_t* block);

  uint32_t Key(int i) const { return keys_[i]; }
  uint8_t Substitution(int i) const { return substitution_[i]; }

 private:
  void Advance(const uint8_t* cipher_bytes);
  uint32_t SubstWord(uint32_t t) const;

  uint32_t keys_[4];
  uint8_t substitution_[256];
};

}  // namespace rar_writer
