/*
 * Builds the two ordered lists of archive entry names, joining name arrays declared elsewhere with
 * names spelled out here. Position in the list carries meaning, so a name inserted in the middle
 * shifts all that follow. Each call builds a fresh list.
 */
#include "content/generate/catalogue.h"

#include "app/manifest.h"

std::vector<std::string> InterfaceEntries() {
  std::vector<std::string> names = {"loading.tga", "font.tga"};
  for (const char* name : InterfaceCommentNames) names.push_back(name);
  for (const char* name : PictureCommentNames) names.push_back(name);
  for (const char* name : ModuleCommentNames) names.push_back(name);
  // Appends the lit image before the normal one: "about" adds about_h.tga, then about_n.tga.
  auto button = [&](const char* stem) {
    names.push_back(std::string(stem) + "_h.tga");
    names.push_back(std::string(stem) + "_n.tga");
  };
  names.push_back("main.tga");
  for (const char* stem : {"about", "pic", "mus", "info", "help", "exit"}) button(stem);
  // Each text page: its background, its text, the back button and the scroll bar (the other
  // buttons are the main menu's names again).
  names.push_back("about.tga");
  names.push_back("txtabout.tga");
  button("back");
  for (const char* name : {"scroll_dn_on.tga", "scroll_dn_off.tga", "scroll_up_on.tga",
                           "scroll_up_off.tga", "scroll_mid.tga"}) {
    names.push_back(name);
  }
  for (const char* name : {"info.tga", "txtinfo.tga", "help.tga", "txthelp.tga", "pictures.tga"}) {
    names.push_back(name);
  }
  for (const char* name : ThumbnailNames) names.push_back(name);
  names.push_back("music.tga");
  // These pairs run the other way round, normal before lit, so the button helper can't be used for
  // them.
  for (const char* stem : {"ff", "rw", "play", "pause"}) {
    names.push_back(std::string(stem) + "_n.tga");
    names.push_back(std::string(stem) + "_h.tga");
  }
  names.push_back("mus_border.tga");
  names.push_back("quit.tga");
  button("yes");
  button("no");
  names.push_back("cursor.tga");
  names.push_back("shadow.tga");
  return names;
}

std::vector<std::string> PackEntries() {
  // The counts must match the lengths of their arrays, since they set where each copy ends.
  std::vector<std::string> names(ModulePaths, ModulePaths + ModuleCount);
  names.insert(names.end(), PictureNames, PictureNames + PictureCount);
  return names;
}
