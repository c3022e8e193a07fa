#include "app/load_ahead.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "archive/extract.h"
#include "archive/extract_ahead.h"
#include "contract/viewer_entries.h"
#include "gfx/texture.h"
#include "gfx/tga.h"

namespace {

// Extracted entries waiting for their loads: enough to keep both cores busy, few enough that
// the largest pictures do not pile up.
constexpr size_t QueuedEntries = 4;

bool Wanted() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  const char* ahead = std::getenv("ZYT_LOAD_AHEAD");
  return ahead == nullptr || std::strcmp(ahead, "0") != 0;
#endif
}

// What DecodeTga asks of an image's first bytes: a header it cannot read is left to the
// decoder; a picture larger than the largest texture is refused.
FirstBytesCheck TgaWithin(uint32_t maxSide) {
  return [maxSide](const uint8_t* bytes, uint32_t size) {
    uint32_t width = 0, height = 0;
    return !ReadTgaSize(bytes, size, &width, &height) || (width <= maxSide && height <= maxSide);
  };
}

}  // namespace

void StartLoadingAhead() {
  if (!Wanted()) return;
  uint32_t maxSide = MaxTextureSide();
  std::vector<AheadRequest> plan;
  for (const ViewerEntry& load : ViewerLoads()) {
    AheadRequest request;
    request.archive = load.packArchive ? PackArchiveName : InterfaceArchiveName;
    request.name = load.name;
    if (load.role != EntryRole::Module) {
      request.firstBytes = TgaHeaderSize;
      request.check = TgaWithin(maxSide);
    }
    plan.push_back(std::move(request));
  }
  StartExtractingAhead(std::move(plan), QueuedEntries);
}

void StopLoadingAhead() {
  StopExtractingAhead();
}
