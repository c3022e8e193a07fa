// zyt list / extract / test: the archive reader from the command line. Extraction goes
// through ExtractFile itself, so the tool sees exactly what the viewer sees.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/archive_scan.h"
#include "archive/extract.h"
#include "archive/extraction_log.h"
#include "tools/commands.h"

namespace {

struct ArchiveArgs {
  const char* archive = nullptr;
  const char* entry = nullptr;
  const char* output = nullptr;
  const char* password = nullptr;
};

// Positional arguments fill archive then (when wanted) entry; -o FILE and -p PASSWORD.
bool ParseArgs(int argc, char** argv, bool want_entry, bool allow_output, ArchiveArgs* args) {
  for (int i = 0; i < argc; i++) {
    std::string arg = argv[i];
    if ((arg == "-o" && allow_output) || arg == "-p") {
      if (i + 1 >= argc) return false;
      (arg == "-o" ? args->output : args->password) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return false;
    } else if (args->archive == nullptr) {
      args->archive = argv[i];
    } else if (want_entry && args->entry == nullptr) {
      args->entry = argv[i];
    } else {
      return false;
    }
  }
  return args->archive != nullptr && (!want_entry || args->entry != nullptr);
}

std::string FlagText(const EntryHeader& e, bool header_crc_ok) {
  std::string text;
  auto add = [&text](const char* word) {
    if (!text.empty()) text += ',';
    text += word;
  };
  if (e.flags & EntrySolidFlag) add("solid");
  if (e.flags & EntryEncipheredFlag) add("enciphered");
  if ((e.flags & EntryDirectoryMask) == EntryDirectoryMask) add("dir");
  if (!header_crc_ok) add("header-crc-bad");
  return text.empty() ? "-" : text;
}

// The reader's own messages of the last call, without the opening and closing lines.
void PrintReaderMessages(const char* fallback) {
  const auto& messages = ExtractionMessages();
  bool any = false;
  for (size_t i = 0; i < messages.size(); i++) {
    const std::string& m = messages[i];
    if (m.rfind("Extracting >", 0) == 0 || m.rfind("Error - couldn't extract >", 0) == 0) continue;
    if (m == "file header broken") continue;  // a warning, not the failure
    std::fprintf(stderr, "zyt: %s\n", m.c_str());
    any = true;
  }
  if (!any) std::fprintf(stderr, "zyt: %s\n", fallback);
}

bool EntryListed(const char* archive, const char* entry) {
  ArchiveListing listing;
  if (!ListArchive(archive, &listing)) return false;
  for (const ListedBlock& block : listing.blocks) {
    if (block.block_type == EntryBlock && CompareEntryName(entry, block.name.c_str()) == 0) {
      return true;
    }
  }
  return false;
}

bool WriteOutput(const char* path, const uint8_t* data, uint32_t size) {
  std::FILE* out = path == nullptr ? stdout : std::fopen(path, "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, out) == size;
  ok = (path == nullptr ? std::fflush(out) : std::fclose(out)) == 0 && ok;
  return ok;
}

}  // namespace

int ListCommand(int argc, char** argv) {
  ArchiveArgs args;
  if (!ParseArgs(argc, argv, false, false, &args)) {
    std::fprintf(stderr, "usage: zyt list ARCHIVE\n");
    return 2;
  }
  ArchiveListing listing;
  if (!ListArchive(args.archive, &listing)) {
    PrintReaderMessages("cannot read the archive");
    return 1;
  }
  std::printf("archive %s%s\n", args.archive, listing.solid ? " (solid)" : "");
  std::printf("%10s %10s  %-6s %-3s %-8s  %-20s %s\n", "unpacked", "packed", "method", "ver", "crc",
              "flags", "name");
  for (const ListedBlock& block : listing.blocks) {
    if (block.block_type == SubBlock) {
      std::printf("sub-block (type 0x77): the reader stops here\n");
      continue;
    }
    const EntryHeader& e = block.header;
    std::printf("%10u %10u  0x%02X   %-3u %08X  %-20s %s\n", e.unpacked_size, e.packed_size,
                e.method, e.unpack_version, e.data_crc, FlagText(e, block.header_crc_ok).c_str(),
                block.name.c_str());
  }
  return 0;
}

int ExtractCommand(int argc, char** argv) {
  ArchiveArgs args;
  if (!ParseArgs(argc, argv, true, true, &args)) {
    std::fprintf(stderr, "usage: zyt extract ARCHIVE ENTRY [-o FILE] [-p PASSWORD]\n");
    return 2;
  }
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!ExtractFile(&block, &size, args.entry, args.archive, args.password)) {
    bool listed = EntryListed(args.archive, args.entry);
    // ListArchive replaced the messages: extract once more to show the reader's own words.
    ExtractFile(&block, &size, args.entry, args.archive, args.password);
    std::string fallback = listed ? "the archive's block chain is damaged before the entry"
                                  : "entry >" + std::string(args.entry) + "< not found";
    PrintReaderMessages(fallback.c_str());
    return 1;
  }
  bool written = WriteOutput(args.output, block, size);
  std::free(block);
  if (!written) {
    std::fprintf(stderr, "zyt: cannot write %s\n", args.output ? args.output : "standard output");
    return 1;
  }
  return 0;
}

int TestCommand(int argc, char** argv) {
  ArchiveArgs args;
  if (!ParseArgs(argc, argv, false, false, &args)) {
    std::fprintf(stderr, "usage: zyt test ARCHIVE [-p PASSWORD]\n");
    return 2;
  }
  ArchiveListing listing;
  if (!ListArchive(args.archive, &listing)) {
    PrintReaderMessages("cannot read the archive");
    return 1;
  }
  int failed = 0;
  for (const ListedBlock& listed : listing.blocks) {
    if (listed.block_type == SubBlock) {
      std::printf("sub-block: entries after it cannot be read\n");
      break;
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (ExtractFile(&block, &size, listed.name.c_str(), args.archive, args.password)) {
      std::printf("OK      %s\n", listed.name.c_str());
      std::free(block);
    } else {
      std::printf("failed  %s\n", listed.name.c_str());
      PrintReaderMessages("damaged entry");
      failed++;
    }
  }
  if (failed > 0) std::fprintf(stderr, "zyt: %d of the entries failed\n", failed);
  return failed > 0 ? 1 : 0;
}
