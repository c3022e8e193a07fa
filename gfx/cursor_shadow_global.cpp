// BuildCursorShadow for the program's one shadow texture.
#include "gfx/cursor_shadow.h"

void BuildCursorShadow(const char* archive) {
  BuildCursorShadow(ShadowTexture, archive);
}
