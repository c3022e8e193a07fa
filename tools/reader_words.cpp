#include "tools/reader_words.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "archive/archive_scan.h"
#include "archive/extraction_log.h"
#include "tools/output_file.h"

namespace {

bool Said(const std::vector<std::string>& messages, const char* start) {
  for (const std::string& message : messages) {
    if (message.rfind(start, 0) == 0) return true;
  }
  return false;
}

}  // namespace

bool UseLogOption(const CommandLine& args, const std::vector<std::string>& inputs) {
  const char* log = args.Value("--log");
  if (log == nullptr) {
    SetExtractionLogPath(nullptr);
    return true;
  }
  if (OutputIsAnInput(log, inputs)) return false;
  SetExtractionLogPath(log);
  if (TakeFirstLogCall()) OpenExtractionLog(log);
  return true;
}

bool ArchiveReadable(const std::string& archive) {
  std::FILE* file = std::fopen(archive.c_str(), "rb");
  if (file == nullptr) {
    ComplainAboutFile("open", archive, errno);
    return false;
  }
  struct stat info;
  bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  std::fclose(file);
  if (!regular) {
    Complain("'%s' is not a regular file: archives are read from files, not pipes or devices",
             archive.c_str());
  }
  return regular;
}

std::string ExtractionFailure(const std::string& archive, const std::string& entry,
                              const char* password) {
  const std::vector<std::string> messages = ExtractionMessages();  // ListArchive replaces them
  const std::string where = "'" + entry + "' in '" + archive + "'";
  if (Said(messages, "Error opening file")) return "cannot open '" + archive + "'";
  if (Said(messages, "Attention: format as OLD")) {
    return "'" + archive + "' is an archive of the old RAR format, which is not supported";
  }
  if (Said(messages, "Not a RAR file")) return "'" + archive + "' is not a RAR archive";
  if (Said(messages, "Error - entry name longer")) return "the entry name is too long";
  if (Said(messages, "Error - password longer")) return "the password is too long";

  ArchiveListing listing;
  const ListedBlock* found = nullptr;
  bool sub_block_first = false;
  if (ListArchive(archive.c_str(), &listing)) {
    for (const ListedBlock& block : listing.blocks) {
      if (block.block_type == SubBlock && found == nullptr) sub_block_first = true;
      if (block.block_type == EntryBlock &&
          CompareEntryName(entry.c_str(), block.name.c_str()) == 0) {
        found = &block;
        break;
      }
    }
  }
  if (Said(messages, "Sorry, sub-headers not supported")) {
    return found != nullptr || sub_block_first
               ? where + " lies after a sub-block, where the reader stops"
               : "no entry '" + entry + "' in '" + archive +
                     "' before a sub-block, where the "
                     "reader stops";
  }
  if (found == nullptr) {
    return "no entry '" + entry + "' in '" + archive + "' (zyt list shows what it holds)";
  }
  bool enciphered = (found->header.flags & EntryEncipheredFlag) != 0;
  bool have_password = password != nullptr && password[0] != '\0';
  if (Said(messages, "unknown compression method")) {
    return where +
           " (or an entry before it in the solid stream) uses an unknown compression "
           "method";
  }
  if (Said(messages, "can't allocate") || Said(messages, "Can't allocate")) {
    return "not enough memory to extract " + where;
  }
  if (enciphered && !have_password) {
    return where + " is enciphered: give the password with -p PASSWORD";
  }
  if (enciphered && Said(messages, "Old Crypt()")) {
    return where + " is enciphered with an older cipher, which is not supported";
  }
  if (enciphered) return where + ": wrong password or damaged data";
  if (Said(messages, "Fatal! Buffer overrun")) {
    return where + " has damaged data (decoding ran past its size)";
  }
  if (Said(messages, "CRC32 error")) return where + " has damaged data (its CRC does not match)";
  if (Said(messages, "Error - entry claims")) {
    return where + " is damaged: it claims more bytes than its packed data can hold";
  }
  return "the archive '" + archive + "' is damaged before " + where + " (zyt test tells more)";
}
