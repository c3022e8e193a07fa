/*
 * Keeps one offscreen colour buffer for the program to draw in and copies it, scaled and centred,
 * onto the window's own framebuffer. CreatePictureTarget leaves its framebuffer bound, so ordinary
 * drawing lands there; CopyPictureToWindow turns to the window for the copy and then binds the
 * picture again. The object names belong to the OpenGL context current at creation, so deletion
 * has to come while that context still exists.
 */
#include "platform/picture_target.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace {

// Framebuffer objects come with OpenGL 3.0 and, before it, with the ARB and EXT extensions
// under the same names (with an EXT suffix for the latter).
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

FramebufferCalls GL;
GLuint Framebuffer = 0;
GLuint Colour = 0;
int32_t PictureWidth = 0;
int32_t PictureHeight = 0;

template <typename Call>
void Find(Call& call, const char* name) {
  call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
  if (call == nullptr) {
    call = reinterpret_cast<Call>(SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str()));
  }
}

bool FindFramebufferCalls() {
  Find(GL.genFramebuffers, "glGenFramebuffers");
  Find(GL.deleteFramebuffers, "glDeleteFramebuffers");
  Find(GL.bindFramebuffer, "glBindFramebuffer");
  Find(GL.checkFramebufferStatus, "glCheckFramebufferStatus");
  Find(GL.genRenderbuffers, "glGenRenderbuffers");
  Find(GL.deleteRenderbuffers, "glDeleteRenderbuffers");
  Find(GL.bindRenderbuffer, "glBindRenderbuffer");
  Find(GL.renderbufferStorage, "glRenderbufferStorage");
  Find(GL.framebufferRenderbuffer, "glFramebufferRenderbuffer");
  Find(GL.blitFramebuffer, "glBlitFramebuffer");
  // One missing call fails the whole set, so after a successful CreatePictureTarget the pointers
  // are used without further tests.
  return GL.genFramebuffers && GL.deleteFramebuffers && GL.bindFramebuffer &&
         GL.checkFramebufferStatus && GL.genRenderbuffers && GL.deleteRenderbuffers &&
         GL.bindRenderbuffer && GL.renderbufferStorage && GL.framebufferRenderbuffer &&
         GL.blitFramebuffer;
}

}  // namespace

bool CreatePictureTarget(int32_t width, int32_t height) {
  // A second call keeps the existing picture, whatever size it asks for.
  if (Framebuffer != 0) return true;
  if (!FindFramebufferCalls()) return false;
  GL.genRenderbuffers(1, &Colour);
  GL.bindRenderbuffer(GL_RENDERBUFFER, Colour);
  GL.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  GL.bindRenderbuffer(GL_RENDERBUFFER, 0);
  GL.genFramebuffers(1, &Framebuffer);
  GL.bindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
  GL.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
  if (GL.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Also binds framebuffer 0 again, so after a failure drawing goes straight to the window.
    DeletePictureTarget();
    return false;
  }
  PictureWidth = width;
  PictureHeight = height;
  // The viewport is context state and does not follow the bound framebuffer; the clear is needed
  // because new renderbuffer storage has undefined contents.
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void DeletePictureTarget() {
  // Without this test, a call before any creation would go through null function pointers.
  if (Framebuffer == 0 && Colour == 0) return;
  GL.bindFramebuffer(GL_FRAMEBUFFER, 0);
  if (Framebuffer != 0) GL.deleteFramebuffers(1, &Framebuffer);
  if (Colour != 0) GL.deleteRenderbuffers(1, &Colour);
  Framebuffer = 0;
  Colour = 0;
}

bool PictureTargetActive() {
  return Framebuffer != 0;
}

PictureFit PictureTargetFit(int32_t drawableWidth, int32_t drawableHeight) {
  return FitPicture(PictureWidth, PictureHeight, drawableWidth, drawableHeight);
}

void CopyPictureToWindow(int32_t drawableWidth, int32_t drawableHeight) {
  if (Framebuffer == 0) return;
  PictureFit fit = PictureTargetFit(drawableWidth, drawableHeight);
  GL.bindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
  GL.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);

  // The bars: the whole window cleared black, the picture's clear colour kept for frames.
  GLfloat clearColour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);

  // Both rectangles count from the lower-left corner, as fit.y does, so nothing is flipped. An 800
  // x 600 picture on 1920 x 1080 gets scale 1.8: it fills (240, 0) to (1680, 1080) with GL_LINEAR,
  // leaving bars 240 wide.
  GL.blitFramebuffer(0, 0, PictureWidth, PictureHeight, fit.x, fit.y, fit.x + fit.width,
                     fit.y + fit.height, GL_COLOR_BUFFER_BIT, fit.sharp ? GL_NEAREST : GL_LINEAR);
  // GL_FRAMEBUFFER sets the read and draw bindings together, undoing the split made above for the
  // copy.
  GL.bindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
}
