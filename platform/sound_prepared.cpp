#include "platform/sound_prepared.h"

#include <libopenmpt/libopenmpt.h>

#include <mutex>
#include <vector>

namespace {

// A module read ahead, with what identifies the block it was read from. The content's hash
// tells a block apart from a later one that happens to get the same address and length.
struct PreparedModule {
  const void* file = nullptr;
  uint32_t length = 0;
  uint64_t contentHash = 0;
  openmpt_module* module = nullptr;
};

struct PreparedModules {
  std::mutex lock;
  std::vector<PreparedModule> modules;
};

// Never destroyed, like the layer's other state: the program may end while it is in use.
PreparedModules& Prepared() {
  static PreparedModules* prepared = new PreparedModules;
  return *prepared;
}

// 64-bit FNV-1a over the block.
uint64_t ContentHash(const void* file, uint32_t length) {
  const auto* bytes = static_cast<const uint8_t*>(file);
  uint64_t hash = 0xCBF29CE484222325u;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

}  // namespace

openmpt_module* ReadModule(const void* file, uint32_t length) {
  return openmpt_module_create_from_memory2(file, length, openmpt_log_func_silent, nullptr,
                                            openmpt_error_func_ignore, nullptr, nullptr, nullptr,
                                            nullptr);
}

void SoundMusicPrepare(const void* file, uint32_t length) {
  if (file == nullptr || length == 0) return;
  openmpt_module* module = ReadModule(file, length);
  if (module == nullptr) return;
  PreparedModule prepared{file, length, ContentHash(file, length), module};
  std::lock_guard<std::mutex> guard(Prepared().lock);
  Prepared().modules.push_back(prepared);
}

openmpt_module* TakePreparedModule(const void* file, uint32_t length) {
  PreparedModules& prepared = Prepared();
  std::lock_guard<std::mutex> guard(prepared.lock);
  for (auto it = prepared.modules.begin(); it != prepared.modules.end(); ++it) {
    if (it->file != file || it->length != length) continue;
    openmpt_module* module = it->module;
    bool same = it->contentHash == ContentHash(file, length);
    prepared.modules.erase(it);
    if (same) return module;
    openmpt_module_destroy(module);
    return nullptr;
  }
  return nullptr;
}

void SoundMusicForgetPrepared() {
  PreparedModules& prepared = Prepared();
  std::lock_guard<std::mutex> guard(prepared.lock);
  for (PreparedModule& module : prepared.modules) openmpt_module_destroy(module.module);
  prepared.modules.clear();
}
