// The decoder's random numbers in the browser come from Math.random, asked for while a
// module is made (openmpt_bridge.cpp); for repeatable music the page's generator is
// replaced there by a fixed sequence.
#include "platform/sound_random.h"

#include <emscripten/emscripten.h>

namespace {

// A 32-bit xorshift sequence from a fixed seed, as numbers in [0, 1).
EM_JS(void, InstallFixedRandom, (), {
  var state = 0x5A17;
  Module['zytFixedRandom'] = function() {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 4294967296;
  };
});

}  // namespace

bool SoundFixRandomSequence() {
  InstallFixedRandom();
  return true;
}
