// The picture drawn offscreen: when the picture is scaled, every frame draws into an
// offscreen target of the picture's own size (an OpenGL framebuffer object), exactly as it
// would draw into a window of that size, and presenting copies it onto the window, scaled to
// fit with black bars. Reading pixels back reads the picture itself.
#pragma once

#include <cstdint>

#include "platform/picture_fit.h"

// Makes the target of width x height and binds it for drawing and reading, with the viewport
// on the whole picture. Needs a current context. False, with nothing bound, when the driver
// offers no framebuffer objects or the target is incomplete.
bool CreatePictureTarget(int32_t width, int32_t height);
// Deletes the target and binds the window again. Needs the context current; safe without a
// target.
void DeletePictureTarget();
bool PictureTargetActive();
// Where the picture lies on a window drawable of this size.
PictureFit PictureTargetFit(int32_t drawableWidth, int32_t drawableHeight);
// Copies the picture onto the window's back buffer of drawableWidth x drawableHeight pixels,
// scaled to fit, the bars black, and binds the target again for the next frame.
void CopyPictureToWindow(int32_t drawableWidth, int32_t drawableHeight);
