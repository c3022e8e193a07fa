// The viewer's font has a glyph for each Latin-1 character and nothing else. Texts of a pack
// come as UTF-8; these turn them into text the font can draw.
#pragma once

#include <string>
#include <vector>

// The text with every character the font can draw kept (accented letters included), common
// typographic marks replaced by their plain forms (curly quotes by straight ones, dashes by
// '-', the ellipsis by "...", the ligature oe by its letters) and every other character dropped.
// Each dropped character is added once to `dropped`, as itself and its code ("€ (U+20AC)"). The
// result stays UTF-8. Bytes that are not UTF-8 are taken as Latin-1 characters.
std::string ToFontText(const std::string& utf8, std::vector<std::string>* dropped);
