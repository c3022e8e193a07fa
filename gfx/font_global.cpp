// LoadFont for the program's one font.
#include "gfx/font.h"

bool LoadFont(const char* name) {
  return LoadFont(TextFont, name);
}
