#include "app/load_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "archive/extract.h"
#include "archive/extract_ahead.h"
#include "contract/viewer_entries.h"
#include "gfx/texture.h"
#include "gfx/tga.h"
#include "platform/sound_prepared.h"

namespace {

// Extracted entries waiting for their loads. The worker starts before the window and its
// OpenGL context, whose opening keeps one core busy for a while, and reads the modules it
// extracts: the queue holds enough for it to get through the modules and the first pages
// meanwhile. A longer one gains little more and leaves the heap with more holes once the
// pictures' textures are placed around what it held (the demo pack's peak memory grows).
constexpr size_t QueuedBytes = size_t{8} << 20;

// Every OpenGL implementation this viewer meets holds textures of this side. Until the
// context can say how large a texture may be, the worker takes an image up to this side as
// fitting; should the context hold less, the load's own check answers otherwise, and the
// loads from there on are made in place. A larger image waits for the answer.
constexpr uint32_t SideAssumedToFit = 2048;

// The largest texture side, once the OpenGL context has said it (0 before).
struct TextureLimit {
  std::mutex mutex;
  std::condition_variable known;
  uint32_t side = 0;
  bool abandoned = false;  // the loads ahead were stopped: nobody will say it
};

TextureLimit Limit;

bool Wanted() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  const char* ahead = std::getenv("ZYT_LOAD_AHEAD");
  return ahead == nullptr || std::strcmp(ahead, "0") != 0;
#endif
}

// The largest texture side once it is known; 0 when the loads ahead were stopped first.
uint32_t AwaitTextureLimit() {
  std::unique_lock<std::mutex> lock(Limit.mutex);
  Limit.known.wait(lock, [] { return Limit.side != 0 || Limit.abandoned; });
  return Limit.side;
}

// What DecodeTga asks of an image's first bytes: a header it cannot read is left to the
// decoder; a picture larger than the largest texture is refused.
bool TgaWithinLimit(const uint8_t* bytes, uint32_t size) {
  uint32_t width = 0, height = 0;
  if (!ReadTgaSize(bytes, size, &width, &height)) return true;
  uint32_t side = std::max(width, height);
  if (side <= SideAssumedToFit) {
    std::lock_guard<std::mutex> lock(Limit.mutex);
    if (Limit.side == 0) return true;
  }
  return side <= AwaitTextureLimit();
}

}  // namespace

void StartLoadingAhead() {
  if (!Wanted()) return;
  {
    std::lock_guard<std::mutex> lock(Limit.mutex);
    Limit.side = 0;
    Limit.abandoned = false;
  }
  std::vector<AheadRequest> plan;
  for (const ViewerEntry& load : ViewerLoads()) {
    AheadRequest request;
    request.archive = load.packArchive ? PackArchiveName : InterfaceArchiveName;
    request.name = load.name;
    if (load.role == EntryRole::Module) {
      request.prepare = SoundMusicPrepare;  // the module is read on the worker too
    } else {
      request.firstBytes = TgaHeaderSize;
      request.check = TgaWithinLimit;
    }
    plan.push_back(std::move(request));
  }
  StartExtractingAhead(std::move(plan), QueuedBytes);
}

void KnowTextureLimit() {
  uint32_t side = MaxTextureSide();
  std::lock_guard<std::mutex> lock(Limit.mutex);
  Limit.side = side;
  Limit.known.notify_all();
}

void StopLoadingAhead() {
  {
    std::lock_guard<std::mutex> lock(Limit.mutex);
    Limit.abandoned = true;
    Limit.known.notify_all();
  }
  StopExtractingAhead();
  SoundMusicForgetPrepared();  // modules read for loads that will not come
}
