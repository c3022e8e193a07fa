/*
 * Keeps a fixed table of music modules, built on first use, and derives file names and bytes from
 * its entries. A module's index sets both its playlist place and its number in the file name, so
 * moving an entry renames files. The bytes are read from the installed path at call time, so the
 * packages must be present by then.
 */
#include "content/generate/modules.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// The closing slash is needed, because path() joins folder and file without a separator.
const char* const Pingus = "/usr/share/games/pingus/data/music/";
const char* const Tecnoballz = "/usr/share/games/tecnoballz/musics/";

std::vector<Module> MakeModules() {
  auto path = [](const char* folder, const char* file) { return std::string(folder) + file; };
  return {
      {path(Pingus, "sorcerer.it"), "pingus-data", "The Sorcerer's Apprentice",
       "Paul Dukas, arranged by Matt Simmonds, altered for Pingus by Craig Timpany",
       "Dukas, arr. Simmonds & Timpany", "Impulse Tracker", "GPL-2+", "1:09"},
      {path(Pingus, "goin_march.it"), "pingus-data", "Goin' march", "Yuri R. Sucupira",
       "Yuri R. Sucupira", "Impulse Tracker", "GPL-2+", "2:25"},
      {path(Tecnoballz, "fridge-in-space_from_reg-zbb.mod"), "tecnoballz-data", "fridge in space",
       "Reg & ZBB (TLK Games)", "Reg & ZBB (TLK Games)", "ProTracker", "GPL-3+", "4:40"},
      {path(Pingus, "rough_journey.it"), "pingus-data", "Rough journey", "Yuri R. Sucupira",
       "Yuri R. Sucupira", "Impulse Tracker", "GPL-2+", "3:04"},
      {path(Tecnoballz, "mon-lapin_reg-zbb.mod"), "tecnoballz-data", "mon lapin",
       "Reg & ZBB (TLK Games)", "Reg & ZBB (TLK Games)", "ProTracker", "GPL-3+", "5:02"},
      {path(Pingus, "gd-giirm.s3m"), "pingus-data", "Goose in Israel", "H. Matthew Smith, 1999",
       "H. Matthew Smith, 1999", "Scream Tracker 3", "GPL-2+", "0:52"},
      {path(Pingus, "gd-cancn.it"), "pingus-data", "pingus cancan",
       "Offenbach's can-can, arranged for Pingus (the arranger is not named)",
       "Offenbach; arranger not named", "Impulse Tracker", "GPL-2+", "0:26"},
  };
}

}  // namespace

const std::vector<Module>& Modules() {
  // Initialised once, even with several threads calling, and the returned reference stays valid
  // for later calls.
  static const std::vector<Module> modules = MakeModules();
  return modules;
}

std::string ModuleFile(size_t i) {
  // The index is not checked, so i must be below the table's size.
  std::string file = Modules()[i].source.substr(Modules()[i].source.rfind('/') + 1);
  // Numbers start at 1 and are padded to two digits, so names sort in playlist order: i = 0 gives
  // "01 sorcerer.it".
  return (i < 9 ? "0" : "") + std::to_string(i + 1) + " " + file;
}

bool ReadModule(const Module& m, std::vector<uint8_t>* bytes) {
  std::ifstream in(m.source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zytgen: cannot read %s (from the %s package)\n", m.source.c_str(),
                 m.package);
    return false;
  }
  // assign replaces whatever the caller's vector held before.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
