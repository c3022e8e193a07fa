/*
 * Sets up the log a command asked for, checks that an archive can be opened, and words a failed
 * extraction. The wording goes by the reader's error code first; where that does not settle it,
 * the archive is listed and the entry's header helps tell a missing entry, a password matter and
 * damage apart. The cases are tried in order and the first match is the answer, so their order
 * matters.
 */
#include "tools/reader_words.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "archive/archive_scan.h"
#include "archive/extraction_log.h"
#include "archive/extraction_result.h"
#include "tools/output_file.h"

bool UseLogOption(const CommandLine& args, const std::vector<std::string>& inputs) {
  const char* log = args.Value("--log");
  if (log == nullptr) {
    SetExtractionLogPath(nullptr);
    return true;
  }
  // Tested before the path is set, so a refused FILE never becomes the log.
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
  // Opening can succeed on a directory or a device too, so the type is checked, on the open
  // descriptor rather than by name, which could meanwhile lead elsewhere.
  bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  std::fclose(file);
  if (!regular) {
    Complain("'%s' is not a regular file: archives are read from files, not pipes or devices",
             archive.c_str());
  }
  return regular;
}

std::string ExtractionFailure(const std::string& archive, const std::string& entry,
                              const char* password, const ExtractionResult& result) {
  const std::string where = "'" + entry + "' in '" + archive + "'";
  // These errors need nothing from the entry's header, so they return before the archive is
  // listed.
  switch (result.error) {
    case ReadError::CannotOpen:
      return "cannot open '" + archive + "'";
    case ReadError::OldFormat:
      return "'" + archive + "' is an archive of the old RAR format, which is not supported";
    case ReadError::NotRar:
    case ReadError::ArchiveHeaderCut:
      return "'" + archive + "' is not a RAR archive";
    case ReadError::EntryNameTooLong:
      return "the entry name is too long";
    case ReadError::PasswordTooLong:
      return "the password is too long";
    default:
      break;
  }

  ArchiveListing listing;
  const ListedBlock* found = nullptr;
  bool sub_block_first = false;
  if (ListArchive(archive.c_str(), &listing)) {
    for (const ListedBlock& block : listing.blocks) {
      if (block.block_type == SubBlockType && found == nullptr) sub_block_first = true;
      if (block.block_type == EntryBlock &&
          CompareEntryName(entry.c_str(), block.name.c_str()) == 0) {
        // Of several entries with the same name, the first counts.
        found = &block;
        break;
      }
    }
  }
  if (result.error == ReadError::SubBlockBefore) {
    return found != nullptr || sub_block_first
               ? where + " lies after a sub-block, where the reader stops"
               : "no entry '" + entry + "' in '" + archive +
                     "' before a sub-block, where the "
                     "reader stops";
  }
  // Past this check found is not null, which the header read below relies on.
  if (found == nullptr) {
    return "no entry '" + entry + "' in '" + archive + "' (zyt list shows what it holds)";
  }
  bool enciphered = (found->header.flags & EntryEncipheredFlag) != 0;
  // An empty password counts as none.
  bool have_password = password != nullptr && password[0] != '\0';
  if (result.error == ReadError::UnknownMethod) {
    return where +
           " (or an entry before it in the solid stream) uses an unknown compression "
           "method";
  }
  if (result.error == ReadError::OutOfMemory) return "not enough memory to extract " + where;
  if (enciphered && !have_password) {
    return where + " is enciphered: give the password with -p PASSWORD";
  }
  if (enciphered && result.old_cipher) {
    return where + " is enciphered with an older cipher, which is not supported";
  }
  // A wrong password yields garbage that can surface as an overrun or a CRC mismatch, so this
  // comes before those cases: DataCrc on an enciphered entry with a password given ends here, not
  // at the CRC message.
  if (enciphered) return where + ": wrong password or damaged data";
  if (result.error == ReadError::Overrun) {
    return where + " has damaged data (decoding ran past its size)";
  }
  if (result.error == ReadError::DataCrc)
    return where + " has damaged data (its CRC does not match)";
  if (result.error == ReadError::SizeClaim) {
    return where + " is damaged: it claims more bytes than its packed data can hold";
  }
  return "the archive '" + archive + "' is damaged before " + where + " (zyt test tells more)";
}
