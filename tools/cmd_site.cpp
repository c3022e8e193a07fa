// zyt site PACK_FOLDER -o OUT_FOLDER [--from SITE_FILES]: a static web site that shows the
// pack in any browser: the viewer's page, its program (script and WebAssembly), the audio
// worklet, the music decoder with its licences, and the pack's two archives. Any static web
// host serves it, python3 -m http.server too. The page's files come from the browser build
// (its site/ folder, as the build left it: --from, or where this build expects it).
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/extract.h"
#include "files/careful_output.h"
#include "tools/cli.h"
#include "tools/commands.h"

namespace {

namespace fs = std::filesystem;

// The browser build's files, in the order the page needs them.
const char* const SiteFiles[] = {
    "index.html",
    "page.js",
    "zytpack.js",
    "zytpack.wasm",
    "zyt-audio.worklet.js",
    "libopenmpt.worklet.js",
    "LICENSE.libopenmpt.txt",
    "LICENSE.chiptune3.txt",
};

// Copies one file through a temporary file beside the target. False after a message.
bool CopyFile(const fs::path& from, const fs::path& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) {
    ComplainAboutFile("read", from.string(), errno);
    return false;
  }
  CarefulOutput out;
  bool ok = out.Open(to.string());
  std::vector<char> buffer(1 << 16);
  while (ok) {
    size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    if (got > 0) ok = out.Write(buffer.data(), got);
    if (got < buffer.size()) break;
  }
  bool readFailed = std::ferror(in) != 0;
  std::fclose(in);
  if (readFailed) {
    ComplainAboutFile("read", from.string(), EIO);
    return false;
  }
  if (ok && out.Commit()) return true;
  Complain("%s", out.Failure().Text().c_str());
  return false;
}

bool MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return true;
  ComplainAboutFile("create the folder", folder.string(), error.value());
  return false;
}

}  // namespace

int SiteCommand(const CommandLine& args) {
  const CommandSpec& syntax = *FindCommandSpec("site");
  if (args.operands.size() != 1) return UsageError(syntax, "site: name one pack folder");
  const char* output = args.Value("--output");
  if (output == nullptr) return UsageError(syntax, "site: name the site's folder with -o");
  const char* from = args.Value("--from");
  fs::path files = from != nullptr ? fs::path(from) : fs::path(ZYT_WEB_SITE_DIR);
  fs::path pack = args.operands[0];
  fs::path site = output;

  for (const char* archive : {InterfaceArchiveName, PackArchiveName}) {
    if (!fs::is_regular_file(pack / archive)) {
      Complain("the folder '%s' holds no pack: '%s' is missing", pack.c_str(), archive);
      return 1;
    }
  }
  if (!fs::is_regular_file(files / "zytpack.wasm")) {
    Complain(
        "no browser build in '%s' (build it: emcmake cmake -S . -B build/web && "
        "cmake --build build/web --target zytpack_web; or name its site/ with --from)",
        files.c_str());
    return 1;
  }
  if (!MakeFolder(site)) return 1;
  for (const char* name : SiteFiles) {
    if (!CopyFile(files / name, site / name)) return 1;
  }
  for (const char* archive : {InterfaceArchiveName, PackArchiveName}) {
    if (!CopyFile(pack / archive, site / archive)) return 1;
  }
  std::printf("%s: the pack's site (serve it, e.g. python3 -m http.server -d %s)\n", site.c_str(),
              site.c_str());
  return 0;
}
