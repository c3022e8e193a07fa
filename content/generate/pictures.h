// The demo pack's sixteen pictures: for each, the routine that paints it, its size and the
// TGA form of its source file (all four forms the viewer reads, so `zyt pack` meets each).
#pragma once

#include <string>
#include <vector>

#include "content/generate/canvas.h"
#include "content/generate/tga_writer.h"

struct Picture {
  const char* artist;  // the picture's name in the manifest is "pictures\ARTIST - TITLE.tga"
  const char* title;
  const char* technique;  // one sentence for its comment and the info page
  int width, height;
  TgaFormat format;
  Canvas (*paint)(int width, int height);
  float cost;  // rough relative run time
};

// In the pack's order.
const std::vector<Picture>& Pictures();
// The source file of picture i: "NN ARTIST - TITLE.tga", numbered from 01 in the pack's order.
std::string PictureFile(size_t i);

// The painters, by family (pictures_*.cpp).
Canvas PaintMandelbrot(int width, int height);
Canvas PaintJulia(int width, int height);
Canvas PaintBurningShip(int width, int height);
Canvas PaintChromeSpheres(int width, int height);
Canvas PaintMarbleHall(int width, int height);
Canvas PaintColumns(int width, int height);
Canvas PaintPlasma(int width, int height);
Canvas PaintCopperBars(int width, int height);
Canvas PaintVoronoiGlass(int width, int height);
Canvas PaintAlpine(int width, int height);
Canvas PaintMesa(int width, int height);
Canvas PaintIsland(int width, int height);
Canvas PaintAurora(int width, int height);
Canvas PaintMarbleSwirl(int width, int height);
Canvas PaintStarfield(int width, int height);
Canvas PaintTunnel(int width, int height);
