// A picture's thumbnail for the gallery: the whole picture, its proportions kept, scaled into
// a frame of the thumbnail's size with area averaging (each thumbnail pixel is the average
// of the picture area it covers; a picture smaller than the frame is enlarged smoothly).
#pragma once

#include "content/generate/canvas.h"

// The picture fitted into width x height: centred on a dark matte where its proportions
// leave room, with a thin light edge around the whole thumbnail.
Canvas FramedThumbnail(const Canvas& picture, int width, int height);

// The picture scaled to exactly width x height: area averaging where it shrinks, bilinear
// where it grows.
Canvas Resample(const Canvas& picture, int width, int height);
