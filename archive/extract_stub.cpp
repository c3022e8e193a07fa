// Placeholder until the reader lands: every extraction fails.
#include "archive/extract.h"

int32_t ExtractFile(uint8_t** block, uint32_t* size, const char*, const char*, const char*) {
  *block = nullptr;
  *size = 0;
  return 0;
}
