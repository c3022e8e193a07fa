// WebGL has no glGetTexImage: the texture is attached to a framebuffer of its own and read
// with glReadPixels, which gives the same bytes.
#include "platform/texture_readback.h"

#include <GLES2/gl2.h>

bool ReadTexturePixels(uint32_t glName, uint32_t width, uint32_t height, uint8_t* rgba) {
  GLint drawing = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
  glDeleteFramebuffers(1, &framebuffer);
  glBindTexture(GL_TEXTURE_2D, glName);
  return complete;
}
