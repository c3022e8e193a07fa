// Real tracker modules installed by Debian's pingus-data and tecnoballz-data, for tests that
// play music, and a loader that hands one to the sound layer the way the playlist does.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/support/paths.h"

inline const std::string PingusMusic = "/usr/share/games/pingus/data/music/";
inline const std::string TecnoballzMusic = "/usr/share/games/tecnoballz/musics/";

inline const std::string SorcererIt = PingusMusic + "sorcerer.it";
// Renders the same samples every time (sorcerer.it draws random volume variations).
inline const std::string GoinMarchIt = PingusMusic + "goin_march.it";
inline const std::string GiirmS3m = PingusMusic + "gd-giirm.s3m";
inline const std::string LapinMod = TecnoballzMusic + "mon-lapin_reg-zbb.mod";

// The files behind the demo pack's seven playlist entries, in playlist order.
inline const std::vector<std::string> DemoPackModules = {
    PingusMusic + "sorcerer.it",
    PingusMusic + "goin_march.it",
    TecnoballzMusic + "fridge-in-space_from_reg-zbb.mod",
    PingusMusic + "rough_journey.it",
    TecnoballzMusic + "mon-lapin_reg-zbb.mod",
    PingusMusic + "gd-giirm.s3m",
    PingusMusic + "gd-cancn.it",
};

// Loads bytes from a temporary block that is scribbled over right after the call, so a
// layer that kept pointing into it would play garbage (and ASan would see it read freed
// memory once the vector goes).
inline uint32_t LoadModuleBytes(const std::vector<unsigned char>& bytes) {
  std::vector<unsigned char> block = bytes;
  uint32_t handle = SoundMusicLoad(1, block.data(), 0, static_cast<uint32_t>(block.size()), 0x2000);
  std::memset(block.data(), 0xA5, block.size());
  return handle;
}

inline uint32_t LoadModuleFile(const std::string& path) {
  return LoadModuleBytes(ReadFileBytes(path));
}
