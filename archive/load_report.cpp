#include "archive/load_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/extraction_log.h"

namespace {

std::vector<LoadRecord>& Records() {
  static std::vector<LoadRecord> records;
  return records;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The reader's log messages that end an extraction, in the words a pack maker reads.
struct ReaderFailure {
  const char* messageStart;
  const char* problem;
};

constexpr ReaderFailure ReaderFailures[] = {
    {"Not a RAR file", "not a RAR archive"},
    {"Attention: format as OLD", "an archive of the old format, which is not read"},
    {"unknown compression method", "packed with a method the reader does not know"},
    {"CRC32 error", "damaged: its CRC-32 does not match"},
    {"Fatal! Buffer overrun", "damaged: its packed data is broken"},
    {"Can't allocate", "not enough memory to unpack it"},
    {"can't allocate", "not enough memory to unpack it"},
    {"Sorry, sub-headers", "not reached: a sub-block comes before it"},
    {"Error - entry claims", "damaged: it claims more bytes than its packed data can hold"},
    {"Error - ", "a name longer than the reader takes"},
};

}  // namespace

void RecordLoad(const char* archive, const char* name, const std::string& problem) {
  std::string archiveName = archive == nullptr ? "" : archive;
  std::string entryName = name == nullptr ? "" : name;
  for (LoadRecord& record : Records()) {
    if (record.archive == archiveName && record.name == entryName) {
      record.problem = problem;
      return;
    }
  }
  Records().push_back(LoadRecord{archiveName, entryName, problem});
}

const std::vector<LoadRecord>& LoadRecords() {
  return Records();
}

void ClearLoadRecords() {
  Records().clear();
}

std::string ExtractionProblem(const char* archive_path) {
  std::FILE* file = std::fopen(archive_path == nullptr ? "" : archive_path, "rb");
  if (file == nullptr) return std::string("cannot open the archive: ") + std::strerror(errno);
  std::fclose(file);
  for (const std::string& message : ExtractionMessages()) {
    // The closing "Error - couldn't extract" line follows every failure; it says nothing.
    if (StartsWith(message, "Error - couldn't extract")) continue;
    for (const ReaderFailure& failure : ReaderFailures) {
      if (StartsWith(message, failure.messageStart)) return failure.problem;
    }
  }
  return "not in the archive";
}

std::string DescribeLoadProblem(const LoadRecord& record) {
  return "\"" + record.name + "\" in " + record.archive + ": " + record.problem;
}
