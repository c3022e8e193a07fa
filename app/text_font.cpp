// The program's one font: empty until start-up loads "font.tga" into it.
#include "gfx/font.h"

Font TextFont;
