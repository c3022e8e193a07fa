// What a walk through an archive keeps while it goes: which file and password it is on, the
// entries it has passed and where its messages begin, so that the point behind the wanted
// entry can be kept for the next call (resume_point.h). Part of the ReaderState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

#include "archive/cipher.h"
#include "archive/extraction_result.h"

// What tells one archive file from another, or from itself after a change. Times in
// nanoseconds where the system keeps them, so a rewrite within the same second is seen.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The password as the decoder sees it: the keys and substitution table it sets up. Equal
// set-ups decipher alike; the password itself is not kept beyond its call.
struct PasswordSetUp {
  bool given = false;
  CipherState cipher{};
  bool operator==(const PasswordSetUp& other) const {
    return given == other.given && std::memcmp(&cipher, &other.cipher, sizeof cipher) == 0;
  }
};

// The walk of the call under way.
struct WalkState {
  size_t first_message = 0;  // index in ExtractionMessages where the walk's messages begin
  size_t found_message_end = 0;
  ExtractionResult found_notes;  // the walk's notes when it reached the wanted entry
  bool identified = false;
  FileIdentity file;
  PasswordSetUp password;
  std::unordered_set<std::string> passed;
  bool resumed = false;
  bool stream_started = false;
  // The first packed entry of the stream claims to continue an earlier one: it then decodes
  // with whatever an earlier call left in the decoder, and the state is not the file's alone.
  bool inherits_decoder_state = false;
};
