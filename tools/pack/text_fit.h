// What will not show whole: every text of a pack measured with the font against the place the
// screens give it (the comment box's lines and width, the page heading, the main menu's and
// the loading screen's title, a playlist line, the text window), before anything is drawn.
#pragma once

#include <string>
#include <vector>

#include "content/generate/unifont.h"
#include "tools/pack/pack_source.h"

// Adds one line to problems for each text that would be cut, hidden or run over its place,
// naming the file, the key or line, and what fits.
void FindWhatWillNotFit(const PackSource& source, const Unifont& font,
                        std::vector<std::string>* problems);

// The characters a playlist line has for a module's title, beside the playing module's mark,
// its number and its position.
int PlaylistTitleRoom();
