// The pack's sixteen pictures: the manifest's rows with, for each, the routine that paints it,
// its size and how it is stored. Each picture also gets a thumbnail (100 x 75, the centre of
// the picture at a 4:3 ratio, reduced) and a comment image.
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

// In the manifest's order: picture i is `PictureNames` entry i.
const std::vector<Picture>& Pictures();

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

// "pictures\ARTIST - TITLE.tga".
std::string PictureEntry(const Picture& picture);
