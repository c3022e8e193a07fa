// Building a pack's two archives from its source: the built-in theme drawn with the pack's
// title, the thumbnails, the comment images and the text pages drawn with the font, the
// pictures stored as 24-bit TGA, the modules as they are.
#pragma once

#include <string>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "content/generate/unifont.h"
#include "tools/pack/pack_source.h"

struct PackArchives {
  std::vector<rar_writer::ArchiveEntry> iface;  // in the order the viewer loads them
  std::vector<rar_writer::ArchiveEntry> pack;   // the modules, then the pictures
};

// Every entry of both archives. `font` holds the glyphs the theme and the texts are drawn
// with; `threads` drawing threads (at least 1).
PackArchives BuildPackEntries(const PackSource& source, const Unifont& font, int threads);

// Both archives as bytes, packed with `method` on up to `threads` threads (at least 1).
struct PackedArchives {
  std::vector<uint8_t> iface;
  std::vector<uint8_t> pack;
};
PackedArchives PackBothArchives(const PackArchives& entries, rar_writer::Method method,
                                int threads);

// A picture as a 24-bit TGA, first row at the bottom, run-length encoded when that is smaller.
// Pixels that are not opaque are shown over black.
std::vector<uint8_t> PictureTga(const Image8& image);
// An interface image given by the pack maker: 24-bit when it is opaque (run-length encoded
// where smaller); else a 32-bit uncompressed file in which pixels under half covered are
// black with alpha 0, so they are transparent however the viewer loads the image.
std::vector<uint8_t> ThemeTga(const Image8& image);
