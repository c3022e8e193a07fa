// libopenmpt seeds the random generator behind its modules' random variations from
// std::random_device, once per process, and offers no way to choose the seed. Defining the
// one out-of-line member that draws a number from the device here puts this definition in
// front of the C++ library's for every caller in the process (the executable's symbols come
// first when the dynamic linker binds a call); until the fixed sequence is asked for, it hands
// the call on to the C++ library's own.
#include "platform/sound_random.h"

#include <dlfcn.h>

#include <atomic>
#include <random>

namespace {

std::atomic<bool> Fixed{false};
std::atomic<uint32_t> State{0x5A17u};

// The C++ library's own definition, found past this one in the lookup order.
using DrawFunction = unsigned int (*)(std::random_device*);
DrawFunction LibraryDraw() {
  static auto draw =
      reinterpret_cast<DrawFunction>(dlsym(RTLD_NEXT, "_ZNSt13random_device9_M_getvalEv"));
  return draw;
}

// A 32-bit linear congruential sequence: any fixed sequence will do, this one is short.
unsigned int NextFixed() {
  uint32_t next = State.load() * 1664525u + 1013904223u;
  State.store(next);
  return next;
}

}  // namespace

void SoundFixRandomSequence() {
  Fixed.store(true);
}

unsigned int std::random_device::_M_getval() {
  if (Fixed.load()) return NextFixed();
  DrawFunction draw = LibraryDraw();
  return draw != nullptr ? draw(this) : NextFixed();
}
