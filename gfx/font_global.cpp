// LoadFont for the program's one font.
#include "gfx/font.h"

Font TextFont;

bool LoadFont(const char* archive, const char* name) {
  return LoadFont(TextFont, archive, name);
}
