// LoadFont for the program's one font.
#include "gfx/font.h"

Font TextFont;

bool LoadFont(const char* name) {
  return LoadFont(TextFont, name);
}
