// zyt pack SOURCE -o OUT: makes a pack's two archives, OUT/iface.dat and OUT/varoroz1.rar,
// from a source folder of pictures, modules and texts (see tools/pack/pack_source.h). Every
// problem is one line naming its file; with any problem no archive is written.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "content/generate/staging.h"
#include "platform/sound.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/pack/pack_build.h"
#include "tools/pack/pack_source.h"
#include "tools/pack/text_fit.h"

namespace fs = std::filesystem;

namespace {

struct PackRequest {
  std::string source;
  std::string out;
  rar_writer::Method method = rar_writer::Method::Normal;
  std::string unifont = "/usr/share/unifont/unifont.hex";
  std::string staging;  // when set, every entry is also written there as a file
  int threads = 2;
};

// Every message of the command starts "zyt: ", as the tool's others do, and names its file.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "zyt: %s\n", message.c_str());
  return false;
}

// The threads the builder may use: at least one, and no more than a machine of today offers
// to one command.
constexpr long FewestThreads = 1;
constexpr long MostThreads = 64;

// --threads N: a whole number from 1 to 64, else the command line is wrong.
bool ReadThreads(const CommandSpec& syntax, const char* text, int* threads) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || errno != 0 || value < FewestThreads || value > MostThreads) {
    UsageError(syntax, "pack: --threads takes a whole number from %ld to %ld, not '%s'",
               FewestThreads, MostThreads, text);
    return false;
  }
  *threads = static_cast<int>(value);
  return true;
}

// True (after a message) when OUT lies inside SOURCE: the archives would land among the
// sources, and the next run would take them for sources of its own.
bool OutputInsideSource(const std::string& source, const std::string& out) {
  std::error_code error;
  fs::path from = fs::weakly_canonical(fs::absolute(source, error), error);
  fs::path to = fs::weakly_canonical(fs::absolute(out, error), error);
  if (error) return false;
  auto f = from.begin();
  auto t = to.begin();
  for (; f != from.end() && !f->empty(); ++f, ++t) {
    if (t == to.end() || *f != *t) return false;
  }
  Fail("the output folder '" + out + "' is inside the source folder '" + source +
       "': choose a folder outside it (for example '" + from.filename().string() +
       "-pack' beside it)");
  return true;
}

bool ParseArguments(const CommandLine& args, PackRequest* request) {
  const CommandSpec& syntax = *FindCommandSpec("pack");
  if (args.operands.size() != 1) {
    UsageError(syntax, "pack: name one source folder");
    return false;
  }
  request->source = args.operands[0];
  if (const char* out = args.Value("--output")) request->out = out;
  if (request->out.empty()) {
    UsageError(syntax, "pack: -o OUT_FOLDER says where the archives go");
    return false;
  }
  if (const char* method = args.Value("--method")) {
    const std::pair<const char*, rar_writer::Method> methods[] = {
        {"store", rar_writer::Method::Store},
        {"fast", rar_writer::Method::Fast},
        {"normal", rar_writer::Method::Normal},
        {"best", rar_writer::Method::Best}};
    bool known = false;
    for (const auto& [name, value] : methods) {
      if (std::strcmp(method, name) == 0) {
        request->method = value;
        known = true;
      }
    }
    if (!known) {
      UsageError(syntax, "pack: unknown method '%s' (store, fast, normal or best)", method);
      return false;
    }
  }
  if (const char* unifont = args.Value("--unifont")) request->unifont = unifont;
  if (const char* staging = args.Value("--staging")) request->staging = staging;
  if (const char* threads = args.Value("--threads")) {
    if (!ReadThreads(syntax, threads, &request->threads)) return false;
  }
  return true;
}

// Writes the bytes to a new temporary file beside `path`; its name goes to `temporary`.
bool WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* temporary) {
  FILE* file = nullptr;
  for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    *temporary = path + ".tmp" + std::to_string(attempt);
    file = std::fopen(temporary->c_str(), "wbx");
  }
  if (file == nullptr)
    return Fail("cannot create a file beside " + path + ": " + std::strerror(errno));
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  int saved = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (written) return true;
  std::remove(temporary->c_str());
  return Fail("cannot write " + path + ": " + std::strerror(saved));
}

// Both archives or neither: each is written beside its place first, and only when both are
// complete are they renamed into place.
bool WriteArchives(const std::string& out, const std::vector<uint8_t>& iface,
                   const std::vector<uint8_t>& pack) {
  std::error_code error;
  fs::create_directories(out, error);
  if (error) return Fail("cannot make the folder " + out + ": " + error.message());
  std::string ifacePath = out + "/" + InterfaceArchiveName;
  std::string packPath = out + "/" + PackArchiveName;
  std::string ifaceTemporary, packTemporary;
  if (!WriteTemporary(ifacePath, iface, &ifaceTemporary)) return false;
  if (!WriteTemporary(packPath, pack, &packTemporary)) {
    std::remove(ifaceTemporary.c_str());
    return false;
  }
  if (std::rename(ifaceTemporary.c_str(), ifacePath.c_str()) != 0 ||
      std::rename(packTemporary.c_str(), packPath.c_str()) != 0) {
    int saved = errno;
    std::remove(ifaceTemporary.c_str());
    std::remove(packTemporary.c_str());
    return Fail("cannot put the archives in place in " + out + ": " + std::strerror(saved));
  }
  return true;
}

// Every entry as a file: DIR/iface/NAME and DIR/pack/NAME, folders for backslashes.
bool WriteEntryFiles(const std::string& staging, const std::vector<rar_writer::ArchiveEntry>& iface,
                     const std::vector<rar_writer::ArchiveEntry>& pack) {
  std::vector<Output> outputs;
  for (const auto& entry : iface) outputs.push_back({Archive::Interface, entry.name, entry.data});
  for (const auto& entry : pack) outputs.push_back({Archive::Pack, entry.name, entry.data});
  return WriteStaging(staging, outputs);
}

// The first entry the writer cannot take, said as the command's failure; empty if none.
std::string FirstEntryProblem(const std::vector<rar_writer::ArchiveEntry>& entries) {
  for (const rar_writer::ArchiveEntry& entry : entries) {
    rar_writer::EntryProblem problem = rar_writer::CheckEntry(entry);
    if (problem != rar_writer::EntryProblem::None) {
      return entry.name + ": " + rar_writer::DescribeEntryProblem(problem, entry.name) +
             "; no archive written";
    }
  }
  return {};
}

}  // namespace

int PackCommand(const CommandLine& args) {
  PackRequest request;
  if (!ParseArguments(args, &request)) return 2;
  if (!fs::is_directory(request.source)) {
    Fail(request.source + ": no such folder");
    return 1;
  }
  if (OutputInsideSource(request.source, request.out)) return 1;
  Unifont font;
  if (!font.Load(request.unifont)) {
    Fail("cannot read the font's glyphs in " + request.unifont +
         " (Debian's unifont package, or give --unifont FILE)");
    return 1;
  }
  // Modules are recognised by loading them into the sound layer, without sound.
  if (SoundInit(SoundRenderDevice, 44100, 0, nullptr) == 0) {
    Fail("the sound layer did not start, so the modules cannot be checked");
    return 1;
  }
  PackSource source;
  std::vector<std::string> problems;
  bool read = ReadPackSource(request.source, &source, &problems);
  SoundFree();
  if (read) FindWhatWillNotFit(source, font, &problems);
  for (const std::string& warning : source.warnings) Fail("warning: " + warning);
  for (const std::string& problem : problems) Fail(problem);
  if (!problems.empty()) {
    Fail(std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
         "; no archive written");
    return 1;
  }

  // The pack archive's entries are ready before the interface is drawn: its solid stream,
  // the longest job, starts packing at once (on a thread of its own when there are two).
  std::vector<rar_writer::ArchiveEntry> pack_entries = PackArchiveEntries(source);
  const std::string pack_problem = FirstEntryProblem(pack_entries);
  std::optional<SolidPackJob> pack_job;
  if (pack_problem.empty())
    pack_job.emplace(std::move(pack_entries), request.method, request.threads);
  const int threads_left = pack_job ? pack_job->ThreadsLeft() : request.threads;
  std::vector<rar_writer::ArchiveEntry> iface = InterfaceEntries(source, font, threads_left);
  // Interface entries are judged first, as the viewer loads them first.
  for (const std::string& problem : {FirstEntryProblem(iface), pack_problem}) {
    if (!problem.empty()) {
      Fail(problem);
      return 1;
    }
  }
  if (!request.staging.empty() && !WriteEntryFiles(request.staging, iface, pack_job->Entries())) {
    return 1;
  }
  std::vector<uint8_t> packed_iface = PackInterfaceArchive(iface, request.method, threads_left);
  std::vector<uint8_t> packed_pack = pack_job->Finish();
  return WriteArchives(request.out, packed_iface, packed_pack) ? 0 : 1;
}
