// Every entry the viewer loads at start-up, in the order it loads them, with the archive it
// reads each from, how it decodes it and which place on the screen the image must fit.
// `zyt check` walks this list; the pack builder makes an entry for each row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contract/layout.h"

enum class EntryRole {
  Module,       // a tracker module for the playlist
  Picture,      // a full picture of the gallery: any size
  Thumbnail,    // a gallery thumbnail: must fit its cell
  Background,   // a page background, centred: the whole screen, 800 x 600
  Loading,      // the loading screen, at the screen's corner: the whole screen, 800 x 600
  Panel,        // the quit panel, centred over a page: at most 800 x 600
  Button,       // a button: exactly its control's size
  ScrollPiece,  // an arrow or the middle piece of the scroll bar: the bar's width
  PlayerFrame,  // the music player's panel: exactly the panel's size
  Comment,      // a comment image: at most the comment area's size
  TextPage,     // a text page: the window's width at most, taller than the window
  Font,         // the font: a square of 16 x 16 cells, a power of two wide
  Cursor,       // the cursor and its shadow: any size
};

struct ViewerEntry {
  bool packArchive;  // from "varoroz1.rar"; otherwise from "iface.dat"
  std::string name;
  EntryRole role;
  uint8_t alpha;     // as the viewer decodes it
  bool keyed;        // black is the transparent colour
  ScreenRect place;  // for buttons: the control's rectangle; for player buttons: their size
  const char* what;  // what the image is, for messages ("the about button")
};

// In the viewer's load order; an entry the viewer loads more than once appears once.
const std::vector<ViewerEntry>& ViewerEntries();
// Every load of start-up in its order: an entry the viewer loads more than once appears at
// each of its loads.
const std::vector<ViewerEntry>& ViewerLoads();
