// zyt create ARCHIVE [--solid] [--method store|fast|normal|best] [--audio auto|off]
//                    [-p PASSWORD] [--marker rar|alt] [--progress] NAME=PATH...
//
// Makes a RAR 2.0 archive of the given files, each stored under NAME with backslashes as
// separators (e.g. pictures\name.tga). Names that could reach outside the folder they are
// extracted into, and names the reader would take for one entry, are refused. The archive
// is written to a temporary file beside it and renamed at the end, so a failure never
// leaves a partial archive behind, and it may not be one of its own inputs.
//
// The inputs are read and packed in pieces and the archive is written as it is made, so
// memory stays the same for any size. Progress (bytes done of the total) goes to standard
// error when it is a terminal, or with --progress.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_scan.h"
#include "archive/writer/archive_writer.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/create_files.h"
#include "tools/output_file.h"
#include "tools/progress.h"

namespace {

using rar_writer::ArchiveOptions;
using rar_writer::EntryInput;
using rar_writer::Method;

struct CreateRequest {
  std::string archive;
  ArchiveOptions options;
  bool progress = false;
  std::vector<std::pair<std::string, std::string>> files;  // name, path
};

bool Fail(const std::string& message) {
  Complain("%s", message.c_str());
  return false;
}

bool ParseMethod(const std::string& text, Method* method) {
  if (text == "store")
    *method = Method::Store;
  else if (text == "fast")
    *method = Method::Fast;
  else if (text == "normal")
    *method = Method::Normal;
  else if (text == "best")
    *method = Method::Best;
  else
    return false;
  return true;
}

// An entry name as the archive stores it: with backslashes as separators. Refused (empty
// result, after a message) when it could reach outside the folder it is extracted into:
// absolute, with a drive letter, or with a ".." part.
std::string StoredName(const std::string& given) {
  std::string name = given;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  bool absolute = !name.empty() && name[0] == '\\';
  bool drive = name.size() >= 2 && name[1] == ':';
  bool parent = false;
  size_t part = 0;
  while (part <= name.size()) {
    size_t end = name.find('\\', part);
    if (end == std::string::npos) end = name.size();
    if (name.compare(part, end - part, "..") == 0) parent = true;
    part = end + 1;
  }
  if (absolute || drive || parent) {
    Fail("refusing the entry name '" + given + "': " +
         (absolute ? "it is absolute"
          : drive  ? "it has a drive letter"
                   : "it has a '..' part") +
         " (names are relative, such as pictures\\name.tga)");
    return "";
  }
  return name;
}

bool ParseArguments(const CommandLine& args, CreateRequest* request) {
  const CommandSpec& syntax = *FindCommandSpec("create");
  ArchiveOptions& options = request->options;
  options.solid = args.Has("--solid");
  request->progress = args.Has("--progress");
  if (const char* v = args.Value("--method"); v != nullptr && !ParseMethod(v, &options.method)) {
    return UsageError(syntax, "unknown method '%s' (store, fast, normal or best)", v), false;
  }
  if (const char* v = args.Value("--audio")) {
    if (std::strcmp(v, "auto") != 0 && std::strcmp(v, "off") != 0) {
      return UsageError(syntax, "--audio takes auto or off, not '%s'", v), false;
    }
    options.audio_auto = std::strcmp(v, "auto") == 0;
  }
  if (const char* v = args.Value("--password")) {
    if (v[0] == '\0') return UsageError(syntax, "the password is empty"), false;
    options.password = v;
  }
  if (const char* v = args.Value("--marker")) {
    if (std::strcmp(v, "rar") != 0 && std::strcmp(v, "alt") != 0) {
      return UsageError(syntax, "--marker takes rar or alt, not '%s'", v), false;
    }
    options.alternative_marker = std::strcmp(v, "alt") == 0;
  }
  if (args.operands.empty()) return UsageError(syntax, "no archive given"), false;
  request->archive = args.operands[0];
  if (request->archive.find('=') != std::string::npos) {
    return UsageError(syntax,
                      "the archive name '%s' holds '=': was the archive's name forgotten? "
                      "(it comes first, before the NAME=PATH pairs)",
                      request->archive.c_str()),
           false;
  }
  for (size_t i = 1; i < args.operands.size(); ++i) {
    const std::string& arg = args.operands[i];
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
      return UsageError(syntax, "expected NAME=PATH, got '%s'", arg.c_str()), false;
    }
    std::string name = StoredName(arg.substr(0, eq));
    if (name.empty()) return false;
    for (const auto& [other, path] : request->files) {
      // The reader takes these for one entry: only the first could ever be extracted.
      if (CompareEntryName(other.c_str(), name.c_str()) == 0) {
        return Fail("the entry names '" + other + "' and '" + name +
                    "' are the same to the reader (case and separators do not count)");
      }
    }
    request->files.push_back({name, arg.substr(eq + 1)});
  }
  if (request->files.empty())
    return UsageError(syntax, "no files given: add NAME=PATH arguments"), false;
  return true;
}

// Opens every input and checks its name and size before anything is written.
bool OpenEntries(const CreateRequest& request, std::vector<std::unique_ptr<FileSource>>* files,
                 std::vector<EntryInput>* entries) {
  for (const auto& [name, path] : request.files) {
    auto file = std::make_unique<FileSource>();
    if (!file->Open(path)) return false;
    rar_writer::EntryProblem problem = rar_writer::CheckEntry(name, file->Size());
    if (problem != rar_writer::EntryProblem::None) {
      return Fail(rar_writer::DescribeEntryProblem(problem, name) + " (" + path + ")");
    }
    entries->push_back({name, file.get()});
    files->push_back(std::move(file));
  }
  return true;
}

// Writes the archive into out. The writer goes back to fill in entry headers, so an output
// that cannot seek (standard output, a pipe, a device) gets the archive through an
// anonymous temporary file.
bool WriteArchiveTo(const CreateRequest& request, const std::vector<EntryInput>& entries,
                    uint64_t total, OutputFile& out) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> spool(nullptr, std::fclose);
  if (!IsRegularFile(out.Stream())) {
    spool.reset(std::tmpfile());
    if (!spool) {
      return Fail(std::string("cannot make a temporary file for the archive: ") +
                  std::strerror(errno));
    }
  }
  FileOutput output(spool ? spool.get() : out.Stream(), request.archive);
  std::unique_ptr<ProgressLine> progress;
  const bool terminal = isatty(fileno(stderr)) != 0;
  if (request.progress || terminal) {
    progress = std::make_unique<ProgressLine>("zyt create: ", total, terminal);
  }
  rar_writer::ProgressFunction report;
  if (progress) report = [&](uint64_t done) { progress->Update(done); };
  rar_writer::WriteResult written =
      rar_writer::WriteArchive(entries, request.options, output, report);
  if (progress) progress->Finish();
  if (!written.Ok()) return Fail(rar_writer::DescribeWriteFailure(written));
  if (!spool) return true;
  std::rewind(spool.get());
  if (int error = CopyStream(spool.get(), out.Stream()); error != 0) {
    return Fail(std::string("cannot read back the archive: ") + std::strerror(error));
  }
  return true;
}

}  // namespace

int CreateCommand(const CommandLine& args) {
  CreateRequest request;
  if (!ParseArguments(args, &request)) return 2;
  std::vector<std::string> inputs;
  for (const auto& file : request.files) inputs.push_back(file.second);
  if (OutputIsAnInput(request.archive, inputs)) return 1;
  std::vector<std::unique_ptr<FileSource>> files;
  std::vector<EntryInput> entries;
  if (!OpenEntries(request, &files, &entries)) return 1;
  uint64_t total = 0;
  for (const auto& file : files) total += file->Size();
  OutputFile out;
  if (!out.Open(request.archive)) return 1;
  if (!WriteArchiveTo(request, entries, total, out)) {
    out.Discard();
    return 1;
  }
  return out.Commit() ? 0 : 1;
}
