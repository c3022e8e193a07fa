// zyt list / extract / test: the archive reader from the command line. extract goes through
// ExtractFile itself, so the tool extracts exactly what the viewer would; list and test
// check the whole archive, as an archive tester does, and fail on any damage.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archive_check.h"
#include "archive/extract.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/output_file.h"
#include "tools/reader_words.h"

namespace {

std::string FlagText(const EntryHeader& e) {
  std::string text;
  auto add = [&text](const char* word) {
    if (!text.empty()) text += ',';
    text += word;
  };
  if (e.flags & EntrySolidFlag) add("solid");
  if (e.flags & EntryEncipheredFlag) add("enciphered");
  if ((e.flags & EntryDirectoryMask) == EntryDirectoryMask) add("dir");
  return text.empty() ? "-" : text;
}

// The check of list (structure and headers) or of test (also every entry's data). Returns
// the exit status when the archive cannot be read at all, else -1.
int RunCheck(const CommandLine& args, bool decode_data, ArchiveCheck* check) {
  const std::string& archive = args.operands[0];
  if (!UseLogOption(args, {archive})) return 1;
  CheckOptions options;
  options.decode_data = decode_data;
  options.password = args.Value("--password");
  std::string failure;
  if (!CheckArchive(archive.c_str(), options, check, &failure)) {
    Complain("%s", failure.c_str());
    return 1;
  }
  return -1;
}

void PrintDamage(const CheckedItem& item) {
  std::printf("damage  at offset %lld: %s\n", static_cast<long long>(item.offset),
              DescribeCheckProblem(item).c_str());
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The last line of test (of list only when something is wrong, so that its table stays a
// table), and when anything is wrong a line on stderr.
int Summary(const std::string& archive, const ArchiveCheck& check, const char* good) {
  if (!check.Damaged()) {
    if (good != nullptr) {
      std::printf("%s: %s %s\n", archive.c_str(), Count(check.entries, "entry", "entries").c_str(),
                  good);
    }
    return 0;
  }
  std::string what;
  if (check.failed_entries > 0) {
    what = std::to_string(check.failed_entries) + " of " +
           Count(check.entries, "entry", "entries") + " failed";
  }
  if (check.structural_damage > 0) {
    if (!what.empty()) what += "; ";
    what += Count(check.structural_damage, "damaged place", "damaged places") +
            " in the archive's structure";
  }
  std::printf("%s: FAILED (%s)\n", archive.c_str(), what.c_str());
  Complain("'%s' did not pass: %s", archive.c_str(), what.c_str());
  return 1;
}

}  // namespace

int ListCommand(const CommandLine& args) {
  const CommandSpec& syntax = *FindCommandSpec("list");
  if (args.operands.size() != 1) return UsageError(syntax, "list: name one archive");
  ArchiveCheck check;
  int status = RunCheck(args, false, &check);
  if (status >= 0) return status;
  const std::string& archive = args.operands[0];
  std::printf("archive %s%s\n", archive.c_str(), check.solid ? " (solid)" : "");
  std::printf("%10s %10s  %-6s %-3s %-8s  %-20s %s\n", "unpacked", "packed", "method", "ver", "crc",
              "flags", "name");
  for (const CheckedItem& item : check.items) {
    if (item.kind == CheckedItem::Kind::Damage) {
      PrintDamage(item);
    } else if (item.kind == CheckedItem::Kind::SubBlock) {
      std::printf("sub-block (type 0x77): the viewer's reader stops here\n");
    } else {
      const EntryHeader& e = item.header;
      std::printf("%10u %10u  0x%02X   %-3u %08X  %-20s %s\n", e.unpacked_size, e.packed_size,
                  e.method, e.unpack_version, e.data_crc, FlagText(e).c_str(), item.name.c_str());
      if (!item.Ok()) {
        std::printf("failed  %s: %s\n", item.name.c_str(), DescribeCheckProblem(item).c_str());
      }
    }
  }
  return Summary(archive, check, nullptr);
}

int TestCommand(const CommandLine& args) {
  const CommandSpec& syntax = *FindCommandSpec("test");
  if (args.operands.size() != 1) return UsageError(syntax, "test: name one archive");
  ArchiveCheck check;
  int status = RunCheck(args, true, &check);
  if (status >= 0) return status;
  for (const CheckedItem& item : check.items) {
    if (item.kind == CheckedItem::Kind::Damage) {
      PrintDamage(item);
    } else if (item.kind == CheckedItem::Kind::SubBlock) {
      std::printf("note    at offset %lld: a sub-block, where the viewer's reader stops\n",
                  static_cast<long long>(item.offset));
    } else if (item.Ok()) {
      std::printf("OK      %s\n", item.name.c_str());
    } else {
      std::printf("failed  %s: %s\n", item.name.c_str(), DescribeCheckProblem(item).c_str());
    }
  }
  return Summary(args.operands[0], check, "OK");
}

int ExtractCommand(const CommandLine& args) {
  const CommandSpec& syntax = *FindCommandSpec("extract");
  if (args.operands.size() != 2) return UsageError(syntax, "extract: name an archive and an entry");
  const std::string& archive = args.operands[0];
  const std::string& entry = args.operands[1];
  const char* output_path = args.Value("--output");
  std::string output = output_path != nullptr ? output_path : "-";
  const char* password = args.Value("--password");
  // An entry's bytes poured onto a terminal scramble it: standard output takes them only when
  // it is a file or a pipe, or when -o - asks for it anyway.
  if (output_path == nullptr && isatty(STDOUT_FILENO)) {
    Complain("refusing to write the entry to a terminal: give -o FILE, or -o - to write it anyway");
    return 1;
  }

  if (OutputIsAnInput(output, {archive})) return 1;
  if (!UseLogOption(args, {archive})) return 1;
  if (!ArchiveReadable(archive)) return 1;
  uint8_t* block = nullptr;
  uint32_t size = 0;
  if (!ExtractFile(&block, &size, entry.c_str(), archive.c_str(), password)) {
    Complain("%s", ExtractionFailure(archive, entry, password, LastExtractionResult()).c_str());
    return 1;
  }
  OutputFile out;
  bool written = out.Open(output) && (out.Write(block, size), out.Commit());
  std::free(block);
  return written ? 0 : 1;
}
