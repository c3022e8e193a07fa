// libopenmpt seeds the random generator behind its modules' random variations from
// std::random_device, once per process, and offers no way to choose the seed (its ctls set
// none). GCC's C++ library draws every number of the device through one out-of-line member,
// std::random_device::_M_getval. Defining that member here puts this definition in front of
// the library's for every caller in the process (the executable's symbols come first when the
// dynamic linker binds a call); until the fixed sequence is asked for, it hands the call on
// to the library's own. The member is private to GCC's library, so this is built only with
// it, and SoundFixRandomSequence checks that the replacement is the one that answers.
#include "platform/sound_random.h"

#include <random>

#if defined(__GLIBCXX__)

#include <dlfcn.h>

#include <atomic>
#include <cstdint>

namespace {

constexpr const char* DrawName = "_ZNSt13random_device9_M_getvalEv";
std::atomic<bool> Fixed{false};
std::atomic<uint32_t> State{0x5A17u};

using DrawFunction = unsigned int (*)(std::random_device*);

// The C++ library's own definition, found past this one in the lookup order.
DrawFunction LibraryDraw() {
  static auto draw = reinterpret_cast<DrawFunction>(dlsym(RTLD_NEXT, DrawName));
  return draw;
}

// A 32-bit linear congruential sequence: any fixed sequence will do, this one is short.
uint32_t After(uint32_t state) {
  return state * 1664525u + 1013904223u;
}

unsigned int NextFixed() {
  uint32_t next = After(State.load());
  State.store(next);
  return next;
}

// A device of this program, then the definition that the process's shared libraries bind
// to, each gives the sequence's next number after `start`.
bool DeviceDrawsTheSequence(uint32_t start) {
  uint32_t first = After(start);
  uint32_t second = After(first);
  std::random_device device;
  if (device() != first) return false;
  auto bound = reinterpret_cast<DrawFunction>(dlsym(RTLD_DEFAULT, DrawName));
  return bound != nullptr && bound(&device) == second;
}

}  // namespace

bool SoundFixRandomSequence() {
  Fixed.store(true);
  uint32_t start = State.load();
  bool fixed = DeviceDrawsTheSequence(start);
  // The check's numbers are not the decoder's: the sequence goes on from where it was.
  State.store(start);
  return fixed;
}

unsigned int std::random_device::_M_getval() {
  if (Fixed.load()) return NextFixed();
  DrawFunction draw = LibraryDraw();
  return draw != nullptr ? draw(this) : NextFixed();
}

#else

bool SoundFixRandomSequence() {
  return false;
}

#endif
