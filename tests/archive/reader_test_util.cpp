/*
 * Runs the reader and unar on the same archives so that tests can compare them. ExtractFrom writes
 * built bytes to a temporary file and passes it to ExtractPath, which calls the reader and gathers
 * data, messages and result in one Extraction. The unar side unpacks into a folder and reads the
 * files back.
 */
#include "tests/archive/reader_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "archive/reader_messages.h"
#include "tests/support/paths.h"

namespace {

// CTest runs tests in parallel processes in one folder: each process works in its own dirs.
std::string TempDir(const std::string& tag) {
  return MakeTempDir(tag + "-" + std::to_string(getpid()));
}

}  // namespace

bool Extraction::Said(const std::string& message) const {
  for (const std::string& m : messages) {
    if (m == message) return true;
  }
  return false;
}

// Later calls return early, so a log path that a test sets after the first call stays in force.
void UseTestLog() {
  static bool done = false;
  if (done) return;
  done = true;
  SetExtractionLogPath((TempDir("reader-log") + "/debug_unrar.txt").c_str());
}

Extraction ExtractPath(const std::string& path, const std::string& entry, const char* password) {
  UseTestLog();
  Extraction result;
  // Values the reader would not leave by itself: a null block afterwards shows that it stored the
  // null.
  uint8_t* block = reinterpret_cast<uint8_t*>(1);
  uint32_t size = 12345;
  result.ok = ExtractFile(&block, &size, entry.c_str(), path.c_str(), password) != 0;
  result.block_null = block == nullptr;
  if (block != nullptr) {
    result.data.assign(block, block + size);
    // The block is the caller's to free, whether or not the call succeeded.
    std::free(block);
  }
  result.messages = ExtractionMessages();
  result.result = LastExtractionResult();
  return result;
}

std::string WriteTempArchive(const Bytes& archive, const std::string& tag) {
  std::string path = TempDir(tag) + "/archive.rar";
  WriteFileBytes(path, archive);
  return path;
}

Extraction ExtractFrom(const Bytes& archive, const std::string& entry, const char* password,
                       const std::string& tag) {
  return ExtractPath(WriteTempArchive(archive, tag), entry, password);
}

bool HaveUnar() {
  return HaveProgram("unar");
}

std::vector<std::pair<std::string, Bytes>> UnarFiles(const std::string& archive_path,
                                                     const char* password) {
  namespace fs = std::filesystem;
  std::string out = TempDir("unar-out");
  std::string command = "unar -q -f -D -o '" + out + "' '" + archive_path + "'";
  if (password != nullptr) command += std::string(" -p '") + password + "'";
  std::vector<std::pair<std::string, Bytes>> files;
  // A failing unar gives an empty list, the same as an archive without files.
  if (RunCommand(command + " >/dev/null 2>&1") != 0) return files;
  for (const auto& item : fs::recursive_directory_iterator(out)) {
    if (item.is_regular_file()) {
      files.emplace_back(fs::relative(item.path(), out).string(),
                         ReadFileBytes(item.path().string()));
    }
  }
  return files;
}

Bytes UnarSingle(const Bytes& archive, const std::string& tag, bool* ok) {
  // The suffix keeps this archive out of the folder ExtractFrom uses for the same tag.
  auto files = UnarFiles(WriteTempArchive(archive, tag + "-unar"));
  *ok = files.size() == 1;
  return *ok ? files[0].second : Bytes{};
}

Bytes TextLines(const std::string& seed, size_t size) {
  Bytes data;
  for (size_t i = 0; data.size() < size; ++i) {
    // The numbers jump about (0, 919, 838, ...) and repeat only after 1000 lines.
    std::string line = seed + " line " + std::to_string(i * 7919 % 1000) + "\n";
    data.insert(data.end(), line.begin(), line.end());
  }
  // Cuts the last line short to get the exact size.
  data.resize(size);
  return data;
}
