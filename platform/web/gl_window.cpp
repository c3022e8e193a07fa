// The page's canvas as the program's window: its drawing buffer is the 800 x 600 picture, its
// WebGL context the OpenGL context (Emscripten's legacy GL emulation), and the page lays it
// out scaled to its window with the proportions kept, as the desktop scales the picture to a
// display it does not switch. Browsers switch no display modes; full screen is the
// Fullscreen API.
#include "platform/gl_window.h"

#include <GL/gl.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/web/web_display.h"

namespace {

int32_t PictureWidth = 0;
int32_t PictureHeight = 0;
bool ContextMade = false;
bool Scaled = false;
const char* LastError = "";
PictureFit Fit;
int32_t WindowHeight = 0;

// A WebGL 1 context on the canvas, without alpha, depth, stencil or smoothing, made current
// and handed to the legacy GL emulation, which sets itself up when the page's context is
// created this way.
EM_JS(int, CreatePageContext, (int width, int height), {
  var canvas = Module['canvas'];
  if (!canvas) return 0;
  canvas.width = width;
  canvas.height = height;
  var attributes = {
    alpha : false,
    depth : false,
    stencil : false,
    antialias : false,
    premultipliedAlpha : false,
    preserveDrawingBuffer : false,
    majorVersion : 1
  };
  var context = Module['createContext'](canvas, true, true, attributes);
  return context ? 1 : 0;
});

// Lays the canvas out over the window at the fit, in CSS pixels, sharp (nearest pixel) at a
// whole multiple and smooth otherwise.
EM_JS(void, PlaceCanvas, (double left, double top, double width, double height, int sharp), {
  var style = Module['canvas'].style;
  style.position = 'absolute';
  style.left = left + 'px';
  style.top = top + 'px';
  style.width = width + 'px';
  style.height = height + 'px';
  style.imageRendering = sharp ? 'pixelated' : 'auto';
});

EM_JS(void, HideCanvasPointer, (), { Module['canvas'].style.cursor = 'none'; });

EM_JS(int, WindowWidthPixels, (),
      { return Math.round(window.innerWidth * (window.devicePixelRatio || 1)); });
EM_JS(int, WindowHeightPixels, (),
      { return Math.round(window.innerHeight * (window.devicePixelRatio || 1)); });

void LayOutCanvas() {
  int32_t width = WindowWidthPixels();
  WindowHeight = WindowHeightPixels();
  Fit = FitPicture(PictureWidth, PictureHeight, width, WindowHeight);
  double ratio = PixelRatio();
  double top = WindowHeight - (Fit.y + Fit.height);
  PlaceCanvas(Fit.x / ratio, top / ratio, Fit.width / ratio, Fit.height / ratio, Fit.sharp);
}

EM_BOOL WindowResized(int, const EmscriptenUiEvent*, void*) {
  if (Scaled) LayOutCanvas();
  return EM_FALSE;
}

}  // namespace

PictureFit CanvasFit(int32_t& windowHeight) {
  windowHeight = WindowHeight;
  return Fit;
}

double PixelRatio() {
  double ratio = emscripten_get_device_pixel_ratio();
  return ratio > 0 ? ratio : 1.0;
}

bool InitVideo() {
  return true;
}

bool DisplayIsVisible() {
  return true;
}

bool OpenGLWindow(int32_t width, int32_t height) {
  if (ContextMade) return true;
  if (CreatePageContext(width, height) == 0) {
    LastError = "this browser offers no WebGL";
    return false;
  }
  PictureWidth = width;
  PictureHeight = height;
  ContextMade = true;
  return true;
}

void SwapGLWindow() {
  // The browser shows the drawing buffer when the frame's callback returns.
}

void SetWindowIcon(const uint8_t*, int32_t, int32_t) {
  // The page's own icon stands for the window's.
}

std::string ProgramFolder() {
  return {};
}

void ReleaseGLContext() {
  ContextMade = false;
}

void CloseGLWindow() {
  ContextMade = false;
}

bool HasGLContext() {
  return ContextMade;
}

const char* VideoError() {
  return LastError;
}

void HideSystemCursor() {
  HideCanvasPointer();
}

void ChooseDisplay(DisplayChoice) {
  // The page always shows the picture scaled to its window.
}

bool ReadDisplayMode() {
  return true;
}

bool SwitchDisplayMode(int32_t, int32_t) {
  return false;
}

bool ScalePictureToDisplay() {
  Scaled = true;
  LayOutCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, WindowResized);
  return true;
}

void PictureSize(int32_t& width, int32_t& height) {
  width = PictureWidth;
  height = PictureHeight;
}

bool PictureIsScaled() {
  return Scaled;
}

bool SystemPointerInWindow(int32_t&, int32_t&) {
  return false;
}

void PlacePointerAt(int32_t, int32_t) {
  // A page cannot move the pointer.
}

bool DisplayModeSwitched() {
  return false;
}

uint32_t DisplayRefreshRate() {
  return 0;
}

bool WindowIsFullScreen() {
  EmscriptenFullscreenChangeEvent status{};
  return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
         status.isFullscreen;
}

void RestoreDisplayMode() {
  if (WindowIsFullScreen()) emscripten_exit_fullscreen();
}

bool ReadFramePixels(int32_t width, int32_t height, uint8_t* rgba) {
  if (!ContextMade) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}
