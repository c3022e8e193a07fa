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

  void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    ++problems;
  }
  std::string ArchivePath(const ViewerEntry& entry) const {
    return folder + "/" + (entry.packArchive ? PackArchiveName : InterfaceArchiveName);
  }
};

// The entry's bytes as the viewer would extract them; on failure the viewer's own words.
bool Extract(CheckRun& run, const ViewerEntry& entry, uint8_t** block, uint32_t* size) {
  std::string path = run.ArchivePath(entry);
  if (ExtractFile(block, size, entry.name.c_str(), path.c_str(), nullptr)) return true;
  const char* archive = entry.packArchive ? PackArchiveName : InterfaceArchiveName;
  run.Report(
      DescribeLoadProblem(NotExtractedRecord(archive, entry.name.c_str(), LastExtractionResult())));
  return false;
}

void CheckModule(CheckRun& run, const ViewerEntry& entry, const uint8_t* block, uint32_t size) {
  uint32_t handle = SoundMusicLoad(1, block, 0, size, 0);
  if (handle == 0) {
    run.Report(DescribeLoadProblem(
        NotTakenRecord(PackArchiveName, entry.name.c_str(), NotAModuleProblem)));
    return;
  }
  // The music page shows the title the module carries, on one line.
  const char* name = SoundMusicGetName(handle);
  std::string title = name == nullptr ? "" : name;
  if (static_cast<int>(title.size()) > PlaylistTitleRoom()) {
    run.Report("\"" + entry.name + "\" in " + PackArchiveName + ": its title \"" + title +
               "\" has " + std::to_string(title.size()) +
               " characters, a playlist line has room for " + std::to_string(PlaylistTitleRoom()));
  }
  SoundMusicFree(handle);
}

void CheckImage(CheckRun& run, const ViewerEntry& entry, const uint8_t* block, uint32_t size) {
  const char* archive = entry.packArchive ? PackArchiveName : InterfaceArchiveName;
  TgaResult image =
      DecodeTgaBlock(block, size, PixelRule{.alpha = entry.alpha, .colourKey = entry.keyed});
  if (!image.Ok()) {
    run.Report(DescribeLoadProblem(NotTakenRecord(archive, entry.name.c_str(), TgaProblem(image))));
    return;
  }
  uint8_t* pixels = image.pixels;
  uint32_t width = image.width;
  uint32_t height = image.height;
  std::string prefix = "\"" + entry.name + "\" in " + archive + ": ";
  for (const std::string& problem : ImageProblems(entry, pixels, width, height)) {
    run.Report(prefix + problem);
  }
  std::free(pixels);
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
// every entry of both archives.
bool IsFolder(const std::string& path) {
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
  return true;
}

}  // namespace

int CheckCommand(const CommandLine& args) {
  if (args.operands.size() != 1) {
    return UsageError(*FindCommandSpec("check"), "check: name one pack folder");
  }
  CheckRun run;
  run.folder = args.operands[0];
  if (!IsFolder(run.folder)) return 1;
  bool sound = SoundInit(SoundRenderDevice, 44100, 0, nullptr) != 0;
  if (!sound) std::fprintf(stderr, "zyt: the sound layer did not start; modules unchecked\n");

  for (const ViewerEntry& entry : ViewerEntries()) {
    uint8_t* block = nullptr;
    uint32_t size = 0;
    if (!Extract(run, entry, &block, &size)) continue;
    if (entry.role == EntryRole::Module) {
      if (sound) CheckModule(run, entry, block, size);
    } else {
      CheckImage(run, entry, block, size);
    }
    std::free(block);
  }
  CheckScrollBar(run);
  if (sound) SoundFree();

  if (run.problems == 0) {
    std::printf("%s: the viewer will show all %zu entries\n", run.folder.c_str(),
                ViewerEntries().size());
    return 0;
  }
  std::printf("%s: %d problem%s\n", run.folder.c_str(), run.problems, run.problems == 1 ? "" : "s");
  return 1;
}
