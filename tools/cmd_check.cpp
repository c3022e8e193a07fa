// zyt check: reads a pack folder's two archives as the viewer would and says, one line each,
// every entry the viewer could not load (in the words the viewer itself uses), every image
// whose size breaks its screen's layout, every keyed image with black inside its shape, and
// every module the sound layer does not take. Exit 0 when the viewer will show everything.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/extract.h"
#include "archive/load_problems.h"
#include "archive/load_report.h"
#include "contract/viewer_entries.h"
#include "gfx/tga.h"
#include "platform/sound.h"
#include "tools/cli.h"
#include "tools/commands.h"
#include "tools/image_rules.h"
#include "tools/pack/text_fit.h"

namespace {

struct CheckRun {
  std::string folder;
  int problems = 0;
  // One record per entry of the viewer's list, as the viewer's loads would note them, and
  // for each entry the ways its image or module breaks the screens' layout.
  std::vector<LoadRecord> records;
  std::vector<std::vector<std::string>> layout;

  void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    ++problems;
  }
  std::string ArchivePath(const ViewerEntry& entry) const {
    return folder + "/" + ArchiveName(entry);
  }
  static const char* ArchiveName(const ViewerEntry& entry) {
    return entry.packArchive ? PackArchiveName : InterfaceArchiveName;
  }
};

// The entry's bytes as the viewer would extract them; on failure the record says why.
bool Extract(CheckRun& run, const ViewerEntry& entry, uint8_t** block, uint32_t* size) {
  std::string path = run.ArchivePath(entry);
  if (ExtractFile(block, size, entry.name.c_str(), path.c_str(), nullptr)) return true;
  run.records.push_back(
      NotExtractedRecord(CheckRun::ArchiveName(entry), entry.name.c_str(), LastExtractionResult()));
  return false;
}

void CheckModule(CheckRun& run, const ViewerEntry& entry, const uint8_t* block, uint32_t size) {
  uint32_t handle = SoundMusicLoad(1, block, 0, size, 0);
  if (handle == 0) {
    run.records.push_back(NotTakenRecord(PackArchiveName, entry.name.c_str(), NotAModuleProblem));
    return;
  }
  run.records.push_back(LoadedRecord(PackArchiveName, entry.name.c_str()));
  // The music page shows the title the module carries, on one line.
  const char* name = SoundMusicGetName(handle);
  std::string title = name == nullptr ? "" : name;
  if (static_cast<int>(title.size()) > PlaylistTitleRoom()) {
    run.layout.back().push_back("\"" + entry.name + "\" in " + PackArchiveName + ": its title \"" +
                                title + "\" has " + std::to_string(title.size()) +
                                " characters, a playlist line has room for " +
                                std::to_string(PlaylistTitleRoom()));
  }
  SoundMusicFree(handle);
}

void CheckImage(CheckRun& run, const ViewerEntry& entry, const uint8_t* block, uint32_t size) {
  const char* archive = CheckRun::ArchiveName(entry);
  TgaResult image =
      DecodeTgaBlock(block, size, PixelRule{.alpha = entry.alpha, .colourKey = entry.keyed});
  if (!image.Ok()) {
    run.records.push_back(NotTakenRecord(archive, entry.name.c_str(), TgaProblem(image)));
    return;
  }
  run.records.push_back(LoadedRecord(archive, entry.name.c_str()));
  std::string prefix = "\"" + entry.name + "\" in " + archive + ": ";
  for (const std::string& problem : ImageProblems(entry, image.pixels, image.width, image.height)) {
    run.layout.back().push_back(prefix + problem);
  }
  std::free(image.pixels);
}

// Loads every entry of the viewer's list as the viewer would.
void CheckEntries(CheckRun& run, bool sound) {
  for (const ViewerEntry& entry : ViewerEntries()) {
    run.layout.emplace_back();
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!Extract(run, entry, &block, &size)) continue;
    if (entry.role != EntryRole::Module) {
      CheckImage(run, entry, block, size);
    } else if (sound) {
      CheckModule(run, entry, block, size);
    } else {
      run.records.push_back(LoadedRecord(PackArchiveName, entry.name.c_str()));
    }
    std::free(block);
  }
}

// What the viewer could not load (one line per cause, as the viewer says it) and what breaks
// the layout, entry by entry.
void ReportEntries(CheckRun& run) {
  std::vector<LoadProblemLine> lines = DescribeLoadProblems(run.records, run.folder);
  auto line = lines.begin();
  for (size_t i = 0; i < run.records.size(); ++i) {
    for (; line != lines.end() && line->record == i; ++line) run.Report(line->text);
    for (const std::string& problem : run.layout[i]) run.Report(problem);
  }
}

// The scroll bar's pieces are measured together, as the bar stacks them.
void CheckScrollBar(CheckRun& run) {
  std::string path = run.folder + "/" + InterfaceArchiveName;
  ScrollBarPieces pieces;
  for (int i = 0; i < ScrollBarPieces::Count; ++i) {
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!ExtractFile(&block, &size, pieces.names[i], path.c_str(), nullptr)) continue;
    TgaResult image = DecodeTgaBlock(block, size, PixelRule{.colourKey = true});
    if (image.Ok()) {
      pieces.widths[i] = image.width;
      pieces.heights[i] = image.height;
      pieces.loaded[i] = true;
      std::free(image.pixels);
    }
    std::free(block);
  }
  if (std::optional<std::string> problem = ScrollBarProblem(pieces)) {
    run.Report(std::string("the scroll bar in ") + InterfaceArchiveName + ": " + *problem);
  }
}

// A pack is a folder. A path that is no folder at all is one line on stderr, not a problem for
// every entry of both archives; so is a pack's source folder, which zyt pack builds a pack from.
bool IsPackFolder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    ComplainAboutFile("open", path, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    Complain("'%s' is not a folder: a pack is the folder that holds %s and %s", path.c_str(),
             InterfaceArchiveName, PackArchiveName);
    return false;
  }
  auto holds = [&path](const char* name) {
    struct stat file {};
    return stat((path + "/" + name).c_str(), &file) == 0;
  };
  if (holds("pack.ini") && !(holds(InterfaceArchiveName) && holds(PackArchiveName))) {
    Complain(
        "'%s' is a pack's source folder (it holds pack.ini): build the pack with zyt pack '%s' -o "
        "OUT_FOLDER, then check OUT_FOLDER",
        path.c_str(), path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int CheckCommand(const CommandLine& args) {
  if (args.operands.size() != 1) {
    return UsageError(*FindCommandSpec("check"), "check: name one pack folder");
  }
  CheckRun run;
  run.folder = args.operands[0];
  if (!IsPackFolder(run.folder)) return 1;
  bool sound = SoundInit(SoundRenderDevice, 44100, 0, nullptr) != 0;
  if (!sound) std::fprintf(stderr, "zyt: the sound layer did not start; modules unchecked\n");
  CheckEntries(run, sound);
  if (sound) SoundFree();
  ReportEntries(run);
  CheckScrollBar(run);

  if (run.problems == 0) {
    std::printf("%s: the viewer will show all %zu entries\n", run.folder.c_str(),
                ViewerEntries().size());
    return 0;
  }
  std::printf("%s: %d problem%s\n", run.folder.c_str(), run.problems, run.problems == 1 ? "" : "s");
  return 1;
}
