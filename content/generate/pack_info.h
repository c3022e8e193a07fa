// What a pack says about itself: its title, its pictures and modules as a visitor reads about
// them, its three page texts and the comments of the interface's controls. The theme draws
// these into the backgrounds, the comment images and the text pages. Every text is UTF-8
// holding only characters the font has (Latin-1).
#pragma once

#include <string>
#include <vector>

#include "contract/manifest.h"

struct PictureInfo {
  std::string artist;
  std::string title;
  std::string description;  // one line; may be empty
  int width = 0;
  int height = 0;
};

struct ModuleInfo {
  std::string title;        // the module's own title
  std::string credit;       // who made it, a few words; may be empty
  std::string description;  // one line; may be empty
  std::string format;       // the module's format in words ("Impulse Tracker")
};

// The comment of an interface control: a title line and a line of text.
struct ControlComment {
  std::string title;
  std::string text;
};

struct PackInfo {
  std::string title = "ZYT PACK";
  std::string subtitle;
  std::vector<PictureInfo> pictures;  // in the manifest's order
  std::vector<ModuleInfo> modules;    // in playlist order
  std::string info, about, help;      // the page texts, in the pages' markup
  ControlComment comments[InterfaceCommentCount] = {
      {"ABOUT", "Who made this pack, its pictures and its music."},
      {"PICTURES", "The sixteen pictures of the pack."},
      {"MUSIC", "The seven modules of the pack. Pick one, pause it or skip."},
      {"INFO", "What this pack is and what it holds."},
      {"HELP", "Every mouse action and every key, screen by screen."},
      {"EXIT", "Leave the pack. A dialog asks first."},
      {"BACK", "Back to the main menu."},
      {"DOWN", "Rest the cursor here to scroll down; the Down key does it too."},
      {"UP", "Rest the cursor here to scroll up; the Up key does it too."},
  };
};

// The keys of the interface comments in a pack's settings, by control id.
inline constexpr const char* ControlCommentKeys[InterfaceCommentCount] = {
    "about", "pictures", "music", "info", "help", "exit", "back", "down", "up"};
