// Building a pack's two archives from its source: the built-in theme drawn with the pack's
// title, the thumbnails, the comment images and the text pages drawn with the font, the
// pictures stored as 24-bit TGA, the modules as they are.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "archive/writer/archive_writer.h"
#include "content/generate/unifont.h"
#include "tools/pack/pack_source.h"

// The interface archive's entries, in the order the viewer loads them. `font` holds the
// glyphs the theme and the texts are drawn with; `threads` drawing threads (at least 1).
std::vector<rar_writer::ArchiveEntry> InterfaceEntries(const PackSource& source,
                                                       const Unifont& font, int threads);
// The pack archive's entries: the modules, then the pictures.
std::vector<rar_writer::ArchiveEntry> PackArchiveEntries(const PackSource& source);

// The pack archive is one solid stream, the longest job of all: with more than one thread it
// is packed on a thread of its own from the start, while the interface is drawn and packed on
// the others. Finish waits for it (or, with one thread, packs it there).
class SolidPackJob {
 public:
  SolidPackJob(std::vector<rar_writer::ArchiveEntry> entries, rar_writer::Method method,
               int threads);
  const std::vector<rar_writer::ArchiveEntry>& Entries() const { return entries_; }
  // The threads it leaves to the rest of the work (at least 1).
  int ThreadsLeft() const { return threads_left_; }
  std::vector<uint8_t> Finish();

 private:
  void Pack();

  const std::vector<rar_writer::ArchiveEntry> entries_;
  const rar_writer::Method method_;
  std::vector<uint8_t> bytes_;
  bool done_ = false;
  int threads_left_;
  std::jthread thread_;  // declared last: it starts after, and is joined before, the rest
};

// The interface archive as bytes, packed with `method` on up to `threads` threads (at least
// 1): its entries are independent, each a job of its own, and the one-entry archives join
// into the whole.
std::vector<uint8_t> PackInterfaceArchive(const std::vector<rar_writer::ArchiveEntry>& iface,
                                          rar_writer::Method method, int threads);

// A picture as a 24-bit TGA, first row at the bottom, run-length encoded when that is smaller.
// Pixels that are not opaque are shown over black.
std::vector<uint8_t> PictureTga(const Image8& image);
// An interface image given by the pack maker: 24-bit when it is opaque (run-length encoded
// where smaller); else a 32-bit uncompressed file in which pixels under half covered are
// black with alpha 0, so they are transparent however the viewer loads the image.
std::vector<uint8_t> ThemeTga(const Image8& image);
