/*
 * Turns a pack source into archive entries and packs them. For the interface archive, the drawn
 * outputs, the thumbnails and the theme images go in this order into one map keyed by entry name,
 * so a later one replaces an earlier one, and the viewer's entry list then picks them out in its
 * own order. SolidPackJob packs a list of entries as one solid archive, on a thread of its own
 * where it can, and says how many threads are left. PackInterfaceArchive spends its threads on one
 * small archive for each entry and joins the results.
 */
#include "tools/pack/pack_build.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <system_error>
#include <thread>

#include "content/generate/generator.h"
#include "content/generate/jobs.h"
#include "content/generate/layout.h"
#include "content/generate/thumbnail.h"
#include "contract/viewer_entries.h"

namespace {

Canvas ToCanvas(const Image8& image) {
  Canvas canvas(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      canvas.Set(x, y, Rgb(p[0], p[1], p[2]), p[3] / 255.0f);
    }
  }
  return canvas;
}

// Run-length encoding where it is smaller than the uncompressed form.
std::vector<uint8_t> SmallerTga(const Image8& image, int depth) {
  std::vector<uint8_t> raw = EncodeTga(image, {TgaType::Raw, depth});
  std::vector<uint8_t> rle = EncodeTga(image, {TgaType::Rle, depth});
  // An image with few equal neighbouring pixels can grow under run-length encoding, so both forms
  // are made and measured. On a tie the raw one is kept.
  return rle.size() < raw.size() ? rle : raw;
}

// The thumbnails first: the info page may show them.
std::vector<Canvas> MakeThumbnails(const PackSource& source) {
  std::vector<Canvas> thumbnails;
  for (const SourcePicture& picture : source.pictures) {
    thumbnails.push_back(
        FramedThumbnail(ToCanvas(picture.image), areas::ThumbWidth, areas::ThumbHeight));
  }
  return thumbnails;
}

rar_writer::ArchiveOptions PackOptions(rar_writer::Method method, bool solid) {
  rar_writer::ArchiveOptions options;
  options.method = method;
  options.solid = solid;
  options.audio_auto = true;
  return options;
}

// Runs every job on up to `threads` threads, the calling one among them, the largest
// (by `cost`) first. A thread that cannot start leaves its share to those that did.
void RunInParallel(std::vector<std::function<void()>>& jobs, const std::vector<size_t>& cost,
                   int threads) {
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only indices are sorted, the jobs stay where they are: costs 5, 9, 5 give the order 1, 0, 2. A
  // large job started last would run on alone while the other threads had nothing left to do.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return cost[a] > cost[b]; });
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic increment hands each index to exactly one thread without a lock; a thread stops
    // when the index it gets is past the end.
    for (size_t k; (k = next++) < order.size();) jobs[order[k]]();
  };
  std::vector<std::thread> pool;
  // Counting from 1 leaves a place for the calling thread: with 8 threads and 3 jobs, 2 more are
  // started.
  for (int t = 1; t < threads && static_cast<size_t>(t) < jobs.size(); ++t) {
    try {
      pool.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  worker();
  // The workers use order, next and jobs by reference, so they must end before this function
  // returns.
  for (std::thread& thread : pool) thread.join();
}

}  // namespace

SolidPackJob::SolidPackJob(std::vector<rar_writer::ArchiveEntry> entries, rar_writer::Method method,
                           int threads)
    : entries_(std::move(entries)), method_(method), threads_left_(std::max(1, threads)) {
  if (threads < 2) return;
  try {
    thread_ = std::jthread([this] { Pack(); });
    // Lowered only once the thread has started: 4 becomes 3, but stays 4 when the start throws.
    threads_left_ = threads - 1;
  } catch (const std::system_error&) {
    // No thread: Finish packs it.
  }
}

void SolidPackJob::Pack() {
  bytes_ = rar_writer::BuildArchive(entries_, PackOptions(method_, true));
  done_ = true;
}

std::vector<uint8_t> SolidPackJob::Finish() {
  // After the join, the packing thread's writes to bytes_ and done_ are visible here, so neither
  // needs a lock.
  if (thread_.joinable()) thread_.join();
  if (!done_) Pack();
  // The bytes are moved out and not kept, so Finish is to be called once.
  return std::move(bytes_);
}

std::vector<uint8_t> PackInterfaceArchive(const std::vector<rar_writer::ArchiveEntry>& iface,
                                          rar_writer::Method method, int threads) {
  if (iface.empty()) return rar_writer::BuildArchive({}, PackOptions(method, false));
  // Sized before the jobs start: each job writes only its own element, so no lock is needed, and
  // the parts keep the entries' order whichever job ends first.
  std::vector<std::vector<uint8_t>> parts(iface.size());
  std::vector<std::function<void()>> jobs;
  std::vector<size_t> cost;
  for (size_t i = 0; i < iface.size(); ++i) {
    jobs.push_back(
        [&, i] { parts[i] = rar_writer::BuildArchive({iface[i]}, PackOptions(method, false)); });
    cost.push_back(iface[i].data.size());
  }
  RunInParallel(jobs, cost, threads);
  return rar_writer::JoinArchives(parts);
}

std::vector<uint8_t> PictureTga(const Image8& image) {
  Image8 opaque = image;
  for (size_t i = 0; i < opaque.rgba.size(); i += 4) {
    uint8_t* p = &opaque.rgba[i];
    // Adding 127 rounds to the nearest level: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    // Alpha is read for all three colours, so it is set to 255 only afterwards.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
    p[3] = 255;
  }
  return SmallerTga(opaque, 24);
}

std::vector<uint8_t> ThemeTga(const Image8& image) {
  bool opaque = true;
  for (size_t i = 3; i < image.rgba.size(); i += 4) opaque = opaque && image.rgba[i] == 255;
  if (opaque) return SmallerTga(image, 24);
  Image8 masked = image;
  for (size_t i = 0; i < masked.rgba.size(); i += 4) {
    uint8_t* p = &masked.rgba[i];
    // Alpha 127 becomes transparent black, 128 becomes fully opaque with its colour kept.
    // CheckThemeImage clears pixels at the same limit, so the two must change together.
    if (p[3] < 128) {
      p[0] = p[1] = p[2] = p[3] = 0;
    } else {
      p[3] = 255;
    }
  }
  return EncodeTga(masked, {TgaType::Raw, 32});
}

std::vector<rar_writer::ArchiveEntry> InterfaceEntries(const PackSource& source,
                                                       const Unifont& font, int threads) {
  Context ctx;
  ctx.font = font;
  ctx.pack = source.info;
  ctx.thumbnails = MakeThumbnails(source);

  // Everything of the interface archive that is drawn: the theme, the font, the comments and
  // the text pages, and the thumbnails.
  std::vector<Job> jobs;
  for (auto list : {InterfaceJobs, ControlJobs, FontJobs, CommentJobs, TextPageJobs}) {
    for (auto& job : list()) jobs.push_back(std::move(job));
  }
  std::map<std::string, std::vector<uint8_t>> drawn;
  for (Output& output : RunJobs(std::move(jobs), ctx, threads)) {
    drawn[output.name] = std::move(output.bytes);
  }
  for (int i = 0; i < PictureCount && i < static_cast<int>(ctx.thumbnails.size()); ++i) {
    drawn[ThumbnailNames[i]] =
        MakeTga(Archive::Interface, ThumbnailNames[i], ctx.thumbnails[i], Keying::None).bytes;
  }
  for (const auto& [name, image] : source.theme) drawn[name] = ThemeTga(image);

  std::vector<rar_writer::ArchiveEntry> iface;
  for (const ViewerEntry& entry : ViewerEntries()) {
    if (entry.packArchive) continue;
    // A name that nothing above produced gets an entry with empty data, because operator[] inserts
    // one.
    iface.push_back({entry.name, std::move(drawn[entry.name])});
  }
  return iface;
}

std::vector<rar_writer::ArchiveEntry> PackArchiveEntries(const PackSource& source) {
  std::vector<rar_writer::ArchiveEntry> pack;
  for (int i = 0; i < ModuleCount && i < static_cast<int>(source.modules.size()); ++i) {
    pack.push_back({ModulePaths[i], source.modules[i].bytes});
  }
  for (int i = 0; i < PictureCount && i < static_cast<int>(source.pictures.size()); ++i) {
    pack.push_back({PictureNames[i], PictureTga(source.pictures[i].image)});
  }
  return pack;
}
