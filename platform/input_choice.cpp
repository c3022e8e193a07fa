// Which input source the program reads: the one place that picks the SDL source, so that the
// interface (input_source.h) does not know its implementations.
#include "platform/input_source.h"
#include "platform/sdl_input.h"

namespace {
InputSource* Current = nullptr;
}  // namespace

InputSource& Input() {
  if (Current == nullptr) Current = &SdlInput();
  return *Current;
}

void UseInputSource(InputSource* source) {
  Current = source;
}
