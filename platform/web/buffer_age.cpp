#include "platform/buffer_age.h"

// The page's canvas keeps no drawing buffer between frames (preserveDrawingBuffer is off):
// every frame starts from an undefined buffer and draws the whole picture.
uint32_t BackBufferAge() {
  return 0;
}
