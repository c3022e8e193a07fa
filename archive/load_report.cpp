/*
 * Keeps one process-wide list of load outcomes and puts failures into words. The record builders
 * store nothing; an outcome enters the list only through RecordLoad. The wording functions work
 * from their argument alone and never read the list. No lock guards it, so a call that changes it
 * must not overlap another that uses it.
 */
#include "archive/load_report.h"

#include <cstring>

namespace {

// Built on the first call, so a load during static initialization already finds the list.
std::vector<LoadRecord>& Records() {
  static std::vector<LoadRecord> records;
  return records;
}

// A std::string must not be built from a null pointer, so null becomes an empty name.
std::string NameOrEmpty(const char* text) {
  return text == nullptr ? "" : text;
}

}  // namespace

LoadRecord LoadedRecord(const char* archive, const char* name) {
  return LoadRecord{NameOrEmpty(archive), NameOrEmpty(name), LoadFailure::None, {}, ""};
}

LoadRecord NotExtractedRecord(const char* archive, const char* name,
                              const ExtractionResult& result) {
  return LoadRecord{NameOrEmpty(archive), NameOrEmpty(name), LoadFailure::Extraction, result, ""};
}

LoadRecord NotTakenRecord(const char* archive, const char* name, const std::string& content) {
  return LoadRecord{NameOrEmpty(archive), NameOrEmpty(name), LoadFailure::Content, {}, content};
}

void RecordLoad(const LoadRecord& loaded) {
  // Names match byte for byte: "A.TXT" and "a.txt" keep separate records. A failure at index 2
  // that loads later becomes a success at index 2.
  for (LoadRecord& record : Records()) {
    if (record.archive == loaded.archive && record.name == loaded.name) {
      record = loaded;
      return;
    }
  }
  Records().push_back(loaded);
}

// The reference shows later changes, but an append or a clear can invalidate iterators into it.
const std::vector<LoadRecord>& LoadRecords() {
  return Records();
}

void ClearLoadRecords() {
  Records().clear();
}

std::string ExtractionProblem(const ExtractionResult& result) {
  switch (result.error) {
    case ReadError::CannotOpen:
      return std::string("cannot open the archive: ") + std::strerror(result.system_error);
    case ReadError::NotRar:
    case ReadError::ArchiveHeaderCut:
      return "not a RAR archive";
    case ReadError::OldFormat:
      return "an archive of the old format, which is not read";
    case ReadError::UnknownMethod:
      return "packed with a method the reader does not know";
    case ReadError::DataCrc:
      return "damaged: its CRC-32 does not match";
    case ReadError::Overrun:
      return "damaged: its packed data is broken";
    case ReadError::OutOfMemory:
      return "not enough memory to unpack it";
    case ReadError::SubBlockBefore:
      return "not reached: a sub-block comes before it";
    case ReadError::SizeClaim:
      return "damaged: it claims more bytes than its packed data can hold";
    case ReadError::EntryNameTooLong:
    case ReadError::ArchivePathTooLong:
    case ReadError::PasswordTooLong:
    case ReadError::FirstBytesRefused:
      return "a name longer than the reader takes";
    case ReadError::NotFound:
    case ReadError::None:
      break;
  }
  // NotFound and None both end here, so a result without an error also reads as a missing entry.
  return "not in the archive";
}

std::string LoadProblem(const LoadRecord& record) {
  switch (record.failure) {
    case LoadFailure::Extraction:
      return ExtractionProblem(record.extraction);
    case LoadFailure::Content:
      return record.content;
    case LoadFailure::None:
      break;
  }
  return "";
}

std::string DescribeLoadProblem(const LoadRecord& record) {
  return "\"" + record.name + "\" in " + record.archive + ": " + LoadProblem(record);
}
