// zytgen: writes the demo pack's source folder, from which `zyt pack` makes the pack the same
// way it makes anyone's:
//
//   zytgen SOURCE [--threads N] [--only TEXT]
//
//   SOURCE/pictures/   the sixteen pictures it paints, as TGA files "NN Artist - Title.tga"
//   SOURCE/music/      the seven modules, copied from Debian's packages
//   SOURCE/*.txt       the three page texts (content/text)
//   SOURCE/pack.ini    the pack's title, the control comments, and a line on each picture
//                      and module
//
// --only paints just the pictures whose name contains TEXT (for working on one painter).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/generate/generator.h"
#include "content/generate/jobs.h"
#include "content/generate/modules.h"
#include "content/generate/pictures.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string source;
  int threads = 2;
  std::string only;
};

int Usage() {
  std::fprintf(stderr, "usage: zytgen SOURCE [--threads N] [--only TEXT]\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--only" || arg == "--threads") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--only") options->only = value;
      if (arg == "--threads") options->threads = std::max(1, std::atoi(value.c_str()));
    } else if (!arg.empty() && arg[0] != '-' && options->source.empty()) {
      options->source = arg;
    } else {
      return false;
    }
  }
  return !options->source.empty();
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "zytgen: cannot write %s\n", path.string().c_str());
  return false;
}

bool WriteText(const fs::path& path, const std::string& text) {
  return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// What the interface's controls say in their comments, by control id.
const char* const ControlComments[InterfaceCommentCount] = {
    "Who made this pack: the viewer, the pictures, the font and the music, with their "
    "licences.",
    "Sixteen pictures drawn by code: fractals, ray-traced halls, old-school effects and "
    "landscapes.",
    "Seven tracker modules from two free games. Pick one, pause it or skip.",
    "What ZYT PACK is, and what its two archives hold.",
    "Every mouse action and every key, screen by screen.",
    "Leave the pack. A dialog asks first.",
    "Back to the main menu.",
    "Rest the cursor here to scroll down; the Down key does it too.",
    "Rest the cursor here to scroll up; the Up key does it too.",
};

std::string PackIni() {
  std::string ini =
      "; The demo pack, as zytgen writes it; `zyt pack` reads it.\n"
      "[pack]\ntitle = ZYT PACK\nsubtitle = VAROROZ 1\n\n[comments]\n";
  for (int i = 0; i < InterfaceCommentCount; ++i) {
    ini += std::string(ControlCommentKeys[i]) + " = " + ControlComments[i] + "\n";
  }
  const std::vector<Picture>& pictures = Pictures();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    ini += "\n[pictures/" + PictureFile(i) + "]\nartist = " + p.artist + "\ntitle = " + p.title +
           "\ndescription = " + p.technique + "\n";
  }
  const std::vector<Module>& modules = Modules();
  for (size_t i = 0; i < modules.size(); ++i) {
    const Module& m = modules[i];
    // One line of the comment box: below the credit and the format, it has room for no more.
    ini += "\n[music/" + ModuleFile(i) + "]\ncredit = " + m.credit + "\ndescription = " + m.length +
           " \u00B7 " + m.licence + " \u00B7 " + m.package + "\n";
  }
  return ini;
}

bool CopyTexts(const fs::path& source) {
  for (const char* name : {"info.txt", "about.txt", "help.txt"}) {
    std::error_code error;
    fs::copy_file(fs::path(ZYT_CONTENT_DIR) / "text" / name, source / name,
                  fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "zytgen: cannot copy %s: %s\n", name, error.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  fs::path source = options.source;

  std::vector<Job> jobs;
  for (auto& job : PictureJobs()) {
    if (options.only.empty() || job.what.find(options.only) != std::string::npos) {
      jobs.push_back(std::move(job));
    }
  }
  Context ctx;
  std::vector<Output> pictures = RunJobs(std::move(jobs), ctx, options.threads);

  std::error_code error;
  if (options.only.empty()) fs::remove_all(source / "pictures", error);
  fs::remove_all(source / "music", error);
  for (const Output& picture : pictures) {
    if (!WriteFile(source / "pictures" / picture.name, picture.bytes)) return 1;
  }
  for (size_t i = 0; i < Modules().size(); ++i) {
    std::vector<uint8_t> bytes;
    if (!ReadModule(Modules()[i], &bytes)) return 1;
    if (!WriteFile(source / "music" / ModuleFile(i), bytes)) return 1;
  }
  if (!CopyTexts(source)) return 1;
  return WriteText(source / "pack.ini", PackIni()) ? 0 : 1;
}
