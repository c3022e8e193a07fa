/*
 * Copies out the texture's own full size, whatever width and height say.
 */
#include "platform/texture_readback.h"

#include <GL/gl.h>

bool ReadTexturePixels(uint32_t glName, uint32_t, uint32_t, uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, glName);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return true;
}
