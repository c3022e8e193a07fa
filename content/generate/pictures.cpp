/*
 * Turns one fixed table of pictures into jobs that each paint a canvas and encode it as a TGA. The
 * table is built on first use and then shared: file names, sizes, formats and costs are all read
 * from it by index. Listing the jobs paints nothing; the painter runs only when a job is called.
 */
#include "content/generate/pictures.h"

#include <cstdio>
#include <string>

#include "content/generate/draw.h"
#include "content/generate/jobs.h"

namespace {

// Only two rows use Raw32, Neon Plasma and Burning Ship; changing both would leave that form out
// of the pack.
const TgaFormat Raw24{TgaType::Raw, 24}, Raw32{TgaType::Raw, 32};
const TgaFormat Rle24{TgaType::Rle, 24}, Rle32{TgaType::Rle, 32};

// A row's position sets the number in its file name and its place in the job list, so inserting a
// row renumbers all those after it.
std::vector<Picture> MakePictures() {
  return {
      {"Fractalis", "Mandelbrot Dawn", "The seahorse valley of the Mandelbrot set in dawn colours.",
       1024, 768, Raw24, PaintMandelbrot, 6},
      {"Fractalis", "Julia Lagoon", "A Julia set; orbit traps paint coral in a turquoise lagoon.",
       640, 480, Rle32, PaintJulia, 2},
      {"Raylight", "Chrome Spheres", "Ray-traced mirror balls on a checkered floor, soft shadows.",
       1280, 720, Raw24, PaintChromeSpheres, 6},
      {"Raylight", "Marble Hall",
       "Sunbeams through arched windows onto polished marble, ray-traced.", 800, 600, Raw24,
       PaintMarbleHall, 7},
      {"Plasmodium", "Neon Plasma", "The classic sine plasma: four waves added, in neon.", 512, 512,
       Raw32, PaintPlasma, 1},
      {"Plasmodium", "Copper Bars", "Raster bars in seven metals over a checkerboard floor.", 800,
       500, Rle24, PaintCopperBars, 1},
      {"Ridgeline", "Alpine Dusk", "Ridged-noise mountains, snow and haze, ray-cast at dusk.", 1200,
       900, Raw24, PaintAlpine, 8},
      {"Ridgeline", "Desert Mesa", "Buttes of banded sandstone, ray-cast from a height map.", 1024,
       576, Raw24, PaintMesa, 5},
      {"Fractalis", "Burning Ship", "The Mandelbrot formula with absolute values: a ship on fire.",
       900, 900, Raw32, PaintBurningShip, 5},
      {"Noisewave", "Aurora", "Curtains of aurora over a frozen lake, from layered noise.", 1024,
       640, Rle24, PaintAurora, 4},
      {"Noisewave", "Marble Swirl", "Fractal noise warped twice into green and gold marble.", 400,
       400, Raw24, PaintMarbleSwirl, 1},
      {"Pixel Monk", "Starfield", "Three layers of stars, a ringed planet and a comet.", 320, 240,
       Rle24, PaintStarfield, 0.2f},
      {"Pixel Monk", "Tunnel", "The demo tunnel: an XOR texture wrapped by angle and depth.", 640,
       480, Rle32, PaintTunnel, 1},
      {"Raylight", "Infinite Columns",
       "An endless grid of fluted columns at dusk, ray-traced cell by cell.", 1152, 864, Raw24,
       PaintColumns, 9},
      {"Ridgeline", "Island Morning",
       "An island at sunrise and the sea's glitter, ray-cast from noise.", 960, 540, Raw24,
       PaintIsland, 5},
      {"Plasmodium", "Voronoi Glass", "Stained glass from cellular noise, panes held in lead.", 600,
       600, Rle32, PaintVoronoiGlass, 2},
  };
}

}  // namespace

const std::vector<Picture>& Pictures() {
  // Built once, on the first call, and never changed, so references into it stay valid while jobs
  // run later.
  static const std::vector<Picture> pictures = MakePictures();
  return pictures;
}

// The index must be below the table's size, as nothing checks it here. Index 8 gives "09" and
// index 9 gives "10", so names sort in the pack's order up to 99 pictures.
std::string PictureFile(size_t i) {
  const Picture& p = Pictures()[i];
  return (i < 9 ? "0" : "") + std::to_string(i + 1) + " " + p.artist + " - " + p.title + ".tga";
}

std::vector<Job> PictureJobs() {
  std::vector<Job> jobs;
  const std::vector<Picture>& pictures = Pictures();
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The job captures the index by value, because the loop variable is gone by the time it runs,
    // and looks the row up again then. Its name and its output's name both come from PictureFile,
    // so they agree.
    jobs.push_back(Job{PictureFile(i), pictures[i].cost, [i](const Context&) {
                         const Picture& p = Pictures()[i];
                         Canvas picture = p.paint(p.width, p.height);
                         return std::vector<Output>{MakeTga(Archive::Pack, PictureFile(i), picture,
                                                            Keying::None, p.format)};
                       }});
  }
  return jobs;
}
