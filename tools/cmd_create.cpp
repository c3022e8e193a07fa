// zyt create ARCHIVE [--solid] [--method store|fast|normal|best] [--audio auto|off]
//                    [--password P] [--marker rar|alt] [--progress] NAME=PATH...
//
// Makes a RAR 2.0 archive of the given files, each stored under NAME (the pack uses
// backslashes, e.g. pictures\name.tga). The files are read and packed in pieces, so memory
// stays the same for any size. The archive is written to a temporary file beside it and
// renamed at the end, so a failure never leaves a partial archive behind. Progress goes to
// standard error when it is a terminal, or with --progress.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "tools/commands.h"
#include "tools/create_files.h"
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
  std::fprintf(stderr, "zyt create: %s\n", message.c_str());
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

bool ParseArguments(int argc, char** argv, CreateRequest* request) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return Fail("option " + arg + " needs a value");
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--solid") {
      request->options.solid = true;
    } else if (arg == "--method") {
      if (!value(&v)) return false;
      if (!ParseMethod(v, &request->options.method)) {
        return Fail("unknown method '" + v + "' (store, fast, normal or best)");
      }
    } else if (arg == "--audio") {
      if (!value(&v)) return false;
      if (v != "auto" && v != "off") return Fail("--audio takes auto or off, not '" + v + "'");
      request->options.audio_auto = v == "auto";
    } else if (arg == "--password") {
      if (!value(&v)) return false;
      if (v.empty()) return Fail("the password is empty");
      request->options.password = v;
    } else if (arg == "--marker") {
      if (!value(&v)) return false;
      if (v != "rar" && v != "alt") return Fail("--marker takes rar or alt, not '" + v + "'");
      request->options.alternative_marker = v == "alt";
    } else if (arg == "--progress") {
      request->progress = true;
    } else if (arg.rfind("--", 0) == 0) {
      return Fail("unknown option " + arg);
    } else if (request->archive.empty()) {
      request->archive = arg;
    } else {
      size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size()) {
        return Fail("expected NAME=PATH, got '" + arg + "'");
      }
      request->files.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
    }
  }
  if (request->archive.empty()) return Fail("no archive given (see zyt --help)");
  if (request->files.empty()) return Fail("no files given: add NAME=PATH arguments");
  return true;
}

// Opens every input and checks its name and size before anything is written.
bool OpenEntries(const CreateRequest& request, std::vector<std::unique_ptr<FileSource>>* files,
                 std::vector<EntryInput>* entries) {
  for (const auto& [name, path] : request.files) {
    auto file = std::make_unique<FileSource>();
    std::string error;
    if (!file->Open(path, &error)) return Fail(error);
    std::string problem = rar_writer::CheckEntry(name, file->Size());
    if (!problem.empty()) return Fail(problem + " (" + path + ")");
    entries->push_back({name, file.get()});
    files->push_back(std::move(file));
  }
  return true;
}

// Writes a fresh temporary file beside the archive with `write`, then renames it. `write`
// returns an empty string or the reason it failed.
bool WriteAtomically(const std::string& archive,
                     const std::function<std::string(FILE*, const std::string&)>& write) {
  std::string temporary;
  FILE* file = nullptr;
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    temporary = archive + ".tmp" + std::to_string(attempt);
    file = std::fopen(temporary.c_str(), "wbx");
  }
  if (file == nullptr) {
    return Fail("cannot create a temporary file beside '" + archive + "': " + std::strerror(errno));
  }
  std::string problem = write(file, temporary);
  if (problem.empty() && std::fflush(file) != 0) {
    problem = "cannot write '" + archive + "': " + std::strerror(errno);
  }
  if (std::fclose(file) != 0 && problem.empty()) {
    problem = "cannot write '" + archive + "': " + std::strerror(errno);
  }
  if (!problem.empty()) {
    std::remove(temporary.c_str());
    return Fail(problem);
  }
  if (std::rename(temporary.c_str(), archive.c_str()) != 0) {
    const int saved_errno = errno;
    std::remove(temporary.c_str());
    return Fail("cannot rename the temporary file to '" + archive +
                "': " + std::strerror(saved_errno));
  }
  return true;
}

}  // namespace

int CreateCommand(int argc, char** argv) {
  CreateRequest request;
  if (!ParseArguments(argc, argv, &request)) return 2;
  std::vector<std::unique_ptr<FileSource>> files;
  std::vector<EntryInput> entries;
  if (!OpenEntries(request, &files, &entries)) return 1;
  uint64_t total = 0;
  for (const auto& file : files) total += file->Size();
  std::unique_ptr<ProgressLine> progress;
  const bool terminal = isatty(fileno(stderr)) != 0;
  if (request.progress || terminal) {
    progress = std::make_unique<ProgressLine>("zyt create: ", total, terminal);
  }
  auto write = [&](FILE* file, const std::string& path) {
    FileOutput output(file, path, request.archive);
    rar_writer::ProgressFunction report;
    if (progress) report = [&](uint64_t done) { progress->Update(done); };
    std::string problem = rar_writer::WriteArchive(entries, request.options, output, report);
    if (progress) progress->Finish();
    return problem;
  };
  if (!WriteAtomically(request.archive, write)) return 1;
  return 0;
}
