// BuildCursorShadow for the program's one shadow texture.
#include "gfx/cursor_shadow.h"

Texture ShadowTexture;

void BuildCursorShadow() {
  BuildCursorShadow(ShadowTexture);
}
