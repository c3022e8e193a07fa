#include <cstdlib>

#include "archive/extract.h"
#include "archive/load_report.h"
#include "audio/playlist.h"
#include "platform/sound.h"

namespace {

// Arguments of the load: the module comes from a memory block; 0x2000 is the playlist's
// option word, which the sound layer reserves.
constexpr int32_t FromMemory = 1;
constexpr uint32_t LoadFlags = 0x2000;
// SoundMusicGetLength unit: orders.
constexpr int32_t LengthInOrders = 0;

}  // namespace

void ModuleSlot::LoadModule(const char* archive, const char* name) {
  uint32_t size = 0;
  if (ExtractFile(&data, &size, name, archive, nullptr) == 0) {
    RecordLoad(NotExtractedRecord(archive, name, LastExtractionResult()));
    return;
  }
  LoadModuleBlock(data, size);
  RecordLoad(handle != 0 ? LoadedRecord(archive, name)
                         : NotTakenRecord(archive, name, NotAModuleProblem));
}

void ModuleSlot::LoadModuleBlock(uint8_t* block, uint32_t size) {
  data = block;
  handle = SoundMusicLoad(FromMemory, data, 0, size, LoadFlags);
  // Asked even when the load failed: the slot then keeps what the layer says for handle 0.
  length = SoundMusicGetLength(handle, LengthInOrders);
  // The layer keeps its own copy; the file is not needed any more.
  std::free(data);
  data = nullptr;
}

int32_t ModuleSlot::Play() {
  return SoundMusicPlay(handle);
}

int32_t ModuleSlot::Stop() {
  return SoundMusicStop(handle);
}

int32_t ModuleSlot::SetPosition(uint32_t position) {
  return SoundMusicSetPosition(handle, position);
}

uint32_t ModuleSlot::GetPosition() {
  return static_cast<uint32_t>(SoundMusicGetPosition(handle));
}

const char* ModuleSlot::ModuleName() {
  return SoundMusicGetName(handle);
}

void ModuleSlot::Release() {
  if (handle != 0) SoundMusicFree(handle);
  std::free(data);
  data = nullptr;
  handle = 0;
  length = 0;
}
