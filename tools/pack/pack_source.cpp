/*
 * Reads a pack's source folder into a PackSource, noting what is wrong as lines of text and going
 * on, so that one run can report many problems. pack.ini is parsed first into a map of sections,
 * which the later steps consult for titles, descriptions and file positions. Pictures and modules
 * are read in the order that OrderedFiles settles, each adding one element to the info list and
 * one to the data list, so the same index means the same file in both. The texts and the optional
 * theme images follow. Success means that no line was added to the problems.
 */
#include "tools/pack/pack_source.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "contract/viewer_entries.h"
#include "platform/sound.h"
#include "tools/image_rules.h"
#include "tools/pack/latin1.h"
#include "tools/pack/picture_file.h"

namespace fs = std::filesystem;

namespace {

using Section = std::map<std::string, std::string>;
using Settings = std::map<std::string, Section>;

class SourceReader {
 public:
  SourceReader(std::string folder, PackSource* source, std::vector<std::string>* problems)
      : folder_(std::move(folder)), source_(source), problems_(problems) {}

  // ReadSettings must come first, since the steps for the pack section, pictures and modules look
  // up settings_. None of the steps stops the others when it finds a problem.
  void Read() {
    ReadSettings();
    ReadPackSection();
    ReadPictures();
    ReadModules();
    ReadTexts();
    ReadTheme();
  }

 private:
  std::string Path(const std::string& relative) const { return folder_ + "/" + relative; }

  void Problem(const std::string& path, const std::string& what) {
    problems_->push_back(path + ": " + what);
  }

  // On failure the problem is already reported, so callers only skip the file. An empty file is no
  // failure: it gives true and no bytes.
  bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Problem(path, std::string("cannot read: ") + std::strerror(errno));
      return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }

  // A text the font can draw; what it cannot is a problem of the file the text came from.
  std::string FontText(const std::string& path, const std::string& text) {
    std::vector<std::string> dropped;
    std::string drawable = ToFontText(text, &dropped);
    // The drawable rest is still returned, so reading goes on, but the reported problem makes the
    // whole read fail in the end.
    if (!dropped.empty()) {
      std::string list;
      for (const std::string& d : dropped) list += (list.empty() ? "" : ", ") + d;
      Problem(path, "the font has no glyph for " + list + "; write them differently");
    }
    return drawable;
  }

  // --- pack.ini -------------------------------------------------------------------------

  static int OnSetting(void* user, const char* section, const char* name, const char* value) {
    // The parser is a C library that takes a plain function, so the map arrives through the user
    // pointer. A key given twice in a section keeps its last value.
    auto* settings = static_cast<Settings*>(user);
    (*settings)[section][name] = value;
    // Nonzero tells the parser that the setting was accepted; zero would make it report this line
    // as an error.
    return 1;
  }

  void ReadSettings() {
    std::string path = Path("pack.ini");
    if (!fs::exists(path)) return;  // every setting has a default
    int result = ini_parse(path.c_str(), OnSetting, &settings_);
    // A negative result means that the file could not be read; a positive one is the number of the
    // first bad line. The settings stored so far are still checked and used.
    if (result < 0) {
      Problem(path, std::string("cannot read: ") + std::strerror(errno));
    } else if (result > 0) {
      Problem(path, "line " + std::to_string(result) + " is neither [section] nor key = value");
    }
    for (const auto& [name, keys] : settings_) {
      // rfind with position 0 can match only at the start, which makes it a test for a prefix.
      bool known = name == "pack" || name == "comments" || name.rfind("pictures/", 0) == 0 ||
                   name.rfind("music/", 0) == 0;
      if (!known) {
        Problem(path, "unknown section [" + name +
                          "] (known: [pack], [comments], [pictures/FILE], [music/FILE])");
      }
    }
  }

  // The value of a key, through the font; `allowed` lists the keys the section may have.
  std::string Setting(const std::string& section, const std::string& key) {
    // A missing section, a missing key and an empty value all give "", which callers take as not
    // set. Looking up with find keeps the call from adding sections to settings_.
    auto s = settings_.find(section);
    if (s == settings_.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() ? "" : FontText(Path("pack.ini"), k->second);
  }

  void CheckKeys(const std::string& section, std::vector<std::string> allowed) {
    auto s = settings_.find(section);
    if (s == settings_.end()) return;
    for (const auto& [key, value] : s->second) {
      if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
      std::string list;
      for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
      Problem(Path("pack.ini"), "[" + section + "] has no key '" + key + "' (it has " + list + ")");
    }
  }

  void ReadPackSection() {
    CheckKeys("pack", {"title", "subtitle"});
    PackInfo& info = source_->info;
    info.title = Setting("pack", "title");
    if (info.title.empty()) {
      // Without one, the folder's name.
      fs::path path = fs::absolute(folder_).lexically_normal();
      // A path that ends in a slash has an empty last part: "packs/demo/" is cut to "packs/demo",
      // which then gives "demo".
      if (path.filename().empty()) path = path.parent_path();
      info.title = FontText(Path("pack.ini"), path.filename().string());
      // Reached for a root folder, which has no name, or for a name of which the font can draw
      // nothing.
      if (info.title.empty()) info.title = "ZYT PACK";
    }
    info.subtitle = Setting("pack", "subtitle");
    // The allowed keys come from the same array that the loop below reads, so a new comment key
    // needs no second list here.
    std::vector<std::string> keys(std::begin(ControlCommentKeys), std::end(ControlCommentKeys));
    CheckKeys("comments", keys);
    for (int i = 0; i < InterfaceCommentCount; ++i) {
      std::string text = Setting("comments", ControlCommentKeys[i]);
      // A comment that is not set leaves the text that info already holds.
      if (!text.empty()) info.comments[i].text = text;
    }
  }

  // --- pictures and modules ---------------------------------------------------------------

  // The files of a subfolder in the pack's order: by name, except those whose section in
  // pack.ini gives a position (1 = first), which take that place.
  std::vector<std::string> OrderedFiles(const std::string& folder, int want, const char* what) {
    std::vector<std::string> names;
    std::error_code error;
    std::string path = Path(folder);
    // A missing folder gives one problem and an empty list, so the caller's loop does nothing.
    if (!fs::is_directory(path, error)) {
      Problem(path, std::string("no such folder (it holds the ") + std::to_string(want) + " " +
                        what + ")");
      return names;
    }
    for (const auto& entry : fs::directory_iterator(path, error)) {
      std::string name = entry.path().filename().string();
      // Subfolders and names starting with a dot, such as those that file managers leave behind,
      // do not count as pack files.
      if (name.empty() || name[0] == '.' || !entry.is_regular_file(error)) continue;
      names.push_back(name);
    }
    // A directory is listed in no fixed order, so sorting makes the result repeatable. It compares
    // characters, not numbers: "10 b" comes before "2 a", while "02 a" comes before "10 b".
    std::sort(names.begin(), names.end());
    // A wrong number is reported, but the files found are still ordered and read, so their own
    // problems show up in the same run.
    if (static_cast<int>(names.size()) != want) {
      Problem(path, std::to_string(names.size()) + " " + what + ", but a pack holds " +
                        std::to_string(want));
    }
    // Files with a position first, by it; the rest fill the places left, by name.
    std::vector<std::string> placed(names.size());
    std::vector<std::string> rest;
    for (const std::string& name : names) {
      std::string section = folder + "/" + name;
      // For a section without a position, this lookup adds an empty "position" key. The key lists
      // that ReadPictures and ReadModules give to CheckKeys must therefore keep "position", or
      // such sections would be reported.
      std::string position = settings_.count(section) ? settings_[section]["position"] : "";
      if (position.empty()) {
        rest.push_back(name);
        continue;
      }
      char* end = nullptr;
      // Positions count from 1, so "3" goes to placed[2]. Text left after the number, as in "2x",
      // a number out of range and a place already taken are refused; such a file joins the rest
      // and is not lost.
      long slot = std::strtol(position.c_str(), &end, 10);
      if (*end != '\0' || slot < 1 || slot > static_cast<long>(names.size()) ||
          !placed[static_cast<size_t>(slot - 1)].empty()) {
        Problem(Path("pack.ini"), "[" + section + "] position " + position +
                                      " is not a free place from 1 to " +
                                      std::to_string(names.size()));
        rest.push_back(name);
        continue;
      }
      placed[static_cast<size_t>(slot - 1)] = name;
    }
    // Every name is either in placed or in rest, so the free places and the remaining files are
    // equal in number. With files a, b, c and c at position 1, the result is c, a, b.
    auto next = rest.begin();
    for (std::string& slot : placed) {
      if (slot.empty() && next != rest.end()) slot = *next++;
    }
    // Without this check, a misspelt file name in a section heading would leave its settings
    // unused and nobody told.
    for (const auto& [section, keys] : settings_) {
      if (section.rfind(folder + "/", 0) != 0) continue;
      std::string file = section.substr(folder.size() + 1);
      if (std::find(names.begin(), names.end(), file) == names.end()) {
        Problem(Path("pack.ini"), "[" + section + "] names no file in " + folder + "/");
      }
    }
    return placed;
  }

  // "01 Artist - Title.png": a leading number orders the files and is not part of the name.
  static std::string StemOf(const std::string& file) {
    std::string stem = fs::path(file).stem().string();
    size_t digits = 0;
    while (digits < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digits]))) ++digits;
    size_t rest = digits;
    while (digits > 0 && rest < stem.size() && std::strchr(" ._-", stem[rest]) != nullptr) ++rest;
    // The number is dropped only when a separator and some text follow. "01 Artist - Title" has 2
    // digits and text from index 3, giving "Artist - Title"; "3D" and "1999" stay whole, since no
    // separator follows their digits.
    return rest > digits && rest < stem.size() ? stem.substr(rest) : stem;
  }

  void ReadPictures() {
    for (const std::string& file : OrderedFiles("pictures", PictureCount, "pictures")) {
      std::string relative = "pictures/" + file;
      std::string path = Path(relative);
      CheckKeys(relative, {"artist", "title", "description", "position"});
      SourcePicture picture{path, {}};
      std::vector<uint8_t> bytes;
      std::string problem;
      // A picture that cannot be read or decoded is still added below, which keeps info.pictures
      // and pictures in step.
      if (ReadBytes(path, &bytes) && !DecodePicture(bytes, &picture.image, &problem)) {
        Problem(path, problem);
      }
      PictureInfo info;
      std::string stem = FontText(path, StemOf(file));
      size_t dash = stem.find(" - ");
      info.artist = Setting(relative, "artist");
      info.title = Setting(relative, "title");
      // The first " - " divides the name: "A - B - C" gives the artist "A" and the title "B - C".
      // Each part is used only where pack.ini sets none, and the title leaves out the artist part
      // even when the artist comes from pack.ini.
      if (info.artist.empty() && dash != std::string::npos) info.artist = stem.substr(0, dash);
      if (info.title.empty()) info.title = dash == std::string::npos ? stem : stem.substr(dash + 3);
      info.description = Setting(relative, "description");
      info.width = picture.image.width;
      info.height = picture.image.height;
      source_->info.pictures.push_back(info);
      source_->pictures.push_back(std::move(picture));
    }
  }

  static std::string FormatInWords(const char* format) {
    static const std::map<std::string, std::string> names = {{"it", "Impulse Tracker"},
                                                             {"s3m", "Scream Tracker 3"},
                                                             {"mod", "ProTracker"},
                                                             {"xm", "FastTracker 2"},
                                                             {"mo3", "MO3"},
                                                             {"mptm", "OpenMPT"},
                                                             {"669", "Composer 669"},
                                                             {"mtm", "MultiTracker"},
                                                             {"stm", "Scream Tracker 2"}};
    // A null format becomes "", and one that is not in the table is shown in capitals, so "ult"
    // would give "ULT".
    std::string key = format == nullptr ? "" : format;
    auto known = names.find(key);
    if (known != names.end()) return known->second;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return key;
  }

  void ReadModules() {
    for (const std::string& file : OrderedFiles("music", ModuleCount, "modules")) {
      std::string relative = "music/" + file;
      std::string path = Path(relative);
      CheckKeys(relative, {"credit", "description", "position"});
      SourceModule module{path, {}};
      ModuleInfo info;
      if (ReadBytes(path, &module.bytes)) {
        // The size is capped because the cast alone would wrap: 4 GiB and 10 bytes would turn into
        // 10.
        uint32_t size = static_cast<uint32_t>(std::min<size_t>(module.bytes.size(), UINT32_MAX));
        // The module is loaded only to learn whether it is recognised and to get its title and
        // format; the pack stores the file's bytes unchanged.
        uint32_t handle = SoundMusicLoad(1, module.bytes.data(), 0, size, 0);
        if (handle == 0) {
          Problem(path, "not a module the sound layer recognises");
        } else {
          // Title and format are turned into strings of our own before SoundMusicFree, so no
          // pointer obtained through the handle is used after it.
          const char* title = SoundMusicGetName(handle);
          std::vector<std::string> dropped;  // the viewer shows the title as the module has it
          info.title = title == nullptr ? "" : ToFontText(title, &dropped);
          info.format = FormatInWords(SoundMusicGetFormat(handle));
          SoundMusicFree(handle);
        }
      }
      // Covers both a module without a title and one that failed to load. Unlike the module's own
      // title, the file name is something the pack maker can change, so missing glyphs are
      // reported.
      if (info.title.empty()) info.title = FontText(path, StemOf(file));
      info.credit = Setting(relative, "credit");
      info.description = Setting(relative, "description");
      source_->info.modules.push_back(info);
      source_->modules.push_back(std::move(module));
    }
  }

  // --- texts and theme --------------------------------------------------------------------

  void ReadTexts() {
    // Each file is paired with a pointer to the PackInfo member it fills, so one loop serves all
    // three. None is optional: a missing one is reported by ReadBytes.
    for (auto [file, text] :
         {std::pair{"info.txt", &PackInfo::info}, std::pair{"about.txt", &PackInfo::about},
          std::pair{"help.txt", &PackInfo::help}}) {
      std::string path = Path(file);
      std::vector<uint8_t> bytes;
      if (!ReadBytes(path, &bytes)) continue;
      source_->info.*text = FontText(path, std::string(bytes.begin(), bytes.end()));
      // A page of nothing but white space is a warning and not a problem, so ReadPackSource can
      // still succeed.
      if ((source_->info.*text).find_first_not_of(" \t\r\n") == std::string::npos) {
        source_->warnings.push_back(path + ": empty; its page will show no text");
      }
    }
  }

  void ReadTheme() {
    std::string folder = Path("theme");
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    // Only interface entries can be replaced. The map holds pointers to the viewer's entries,
    // which must stay valid until the loop over the files ends.
    std::map<std::string, const ViewerEntry*> images;
    for (const ViewerEntry& entry : ViewerEntries()) {
      if (!entry.packArchive) images[entry.name] = &entry;
    }
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder, error)) {
      std::string name = item.path().filename().string();
      if (!name.empty() && name[0] != '.' && item.is_regular_file(error))
        files.push_back(item.path());
    }
    // Sorting settles which file wins when two give the same entry: main.png and main.tga both
    // become "main.tga", and the second, main.tga, is kept.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string path = file.string();
      std::string entryName = file.stem().string() + ".tga";
      auto known = images.find(entryName);
      if (known == images.end()) {
        Problem(path, "no interface image is called " + entryName +
                          " (theme files take the names in iface.dat)");
        continue;
      }
      std::vector<uint8_t> bytes;
      Image8 image;
      std::string problem;
      if (!ReadBytes(path, &bytes)) continue;
      if (!DecodePicture(bytes, &image, &problem)) {
        Problem(path, problem);
        continue;
      }
      // The check comes before the move, which would leave it an image without its pixels. An
      // image that fails it is stored all the same, but the problem makes the read fail.
      CheckThemeImage(path, *known->second, image);
      source_->theme[entryName] = std::move(image);
    }
  }

  // The image measured as the viewer will show it: rows bottom-up, its transparent pixels
  // black (as they are stored).
  void CheckThemeImage(const std::string& path, const ViewerEntry& entry, const Image8& image) {
    std::vector<uint8_t> rgba(image.rgba.size());
    size_t stride = static_cast<size_t>(image.width) * 4;
    for (int row = 0; row < image.height; ++row) {
      // The rows are turned over in a copy, since the image itself must stay top-down for the TGA
      // writer: with 4 rows, row 0 takes image row 3.
      std::memcpy(&rgba[row * stride], &image.rgba[(image.height - 1 - row) * stride], stride);
    }
    for (size_t i = 0; i < rgba.size(); i += 4) {
      if (rgba[i + 3] < 128) rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
    }
    for (const std::string& problem :
         ImageProblems(entry, rgba.data(), static_cast<uint32_t>(image.width),
                       static_cast<uint32_t>(image.height))) {
      Problem(path, problem);
    }
  }

  std::string folder_;
  // The source and the problem list belong to the caller and must outlive the reader.
  PackSource* source_;
  std::vector<std::string>* problems_;
  Settings settings_;
};

}  // namespace

bool ReadPackSource(const std::string& folder, PackSource* source,
                    std::vector<std::string>* problems) {
  // Only lines added from here on count, so the caller may pass a list that already holds
  // problems.
  size_t before = problems->size();
  source->folder = folder;
  // Pictures, modules and warnings are appended to what the source holds, so it should be a fresh
  // one for each folder.
  SourceReader(folder, source, problems).Read();
  return problems->size() == before;
}
