// A pack's source folder, as a person makes it with a file manager:
//
//   pack.ini       the pack's title and subtitle, and what to say about pictures and modules
//   pictures/      16 pictures, PNG, JPEG or TGA, any size up to 8192 on a side
//   music/         7 modules in any format the sound layer plays
//   info.txt, about.txt, help.txt   the three text pages, in the pages' markup
//   theme/         optional: interface images that replace the built-in ones (PNG or TGA,
//                  named as in the interface archive: theme/main.png replaces "main.tga")
//
// Pictures and modules go in the order of their file names unless pack.ini gives positions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/generate/pack_info.h"
#include "content/generate/tga_writer.h"  // Image8

struct SourcePicture {
  std::string path;
  Image8 image;  // RGBA rows from the top down
};

struct SourceModule {
  std::string path;
  std::vector<uint8_t> bytes;
};

struct PackSource {
  std::string folder;  // the source folder as the command line named it
  PackInfo info;  // titles, comments, page texts, and what is said about each picture and module
  std::vector<SourcePicture> pictures;  // in the manifest's order
  std::vector<SourceModule> modules;    // in playlist order
  std::map<std::string, Image8> theme;  // interface entry name -> the image replacing it
  std::vector<std::string> warnings;    // what packs but may not be meant (an empty page)
};

// Reads the folder. Every problem found is one line in `problems`, naming its file; the
// result is true when there is none. The sound layer must be up (modules are recognised
// by loading them).
bool ReadPackSource(const std::string& folder, PackSource* source,
                    std::vector<std::string>* problems);
