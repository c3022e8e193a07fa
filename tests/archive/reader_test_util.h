// Running the reader and the unar oracle on archives in tests.
#pragma once

#include <string>
#include <vector>

#include "archive/extraction_result.h"
#include "tests/archive/rar_builder.h"

struct Extraction {
  bool ok = false;
  Bytes data;
  bool block_null = true;
  std::vector<std::string> messages;  // the reader's messages of the call
  ExtractionResult result;            // the reader's result of the call
  bool Said(const std::string& message) const;
};

// Points the extraction log into the build tree (once per process).
void UseTestLog();

Extraction ExtractPath(const std::string& path, const std::string& entry,
                       const char* password = nullptr);
// Writes archive to a temp file named after tag and extracts entry from it.
Extraction ExtractFrom(const Bytes& archive, const std::string& entry,
                       const char* password = nullptr, const std::string& tag = "built");
std::string WriteTempArchive(const Bytes& archive, const std::string& tag);
// Text lines of a few words from `seed`, `size` bytes long: a file that packs well.
Bytes TextLines(const std::string& seed, size_t size);

bool HaveUnar();
// Every file unar extracts from the archive, by its path below the output folder.
std::vector<std::pair<std::string, Bytes>> UnarFiles(const std::string& archive_path,
                                                     const char* password = nullptr);
// The bytes unar gives for the archive's only entry; empty when unar fails.
Bytes UnarSingle(const Bytes& archive, const std::string& tag, bool* ok);
