#include "tools/pack/text_fit.h"

#include <filesystem>
#include <sstream>

#include "content/generate/layout.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"
#include "contract/layout.h"

namespace fs = std::filesystem;

namespace {

// The comment images: a title line drawn bold 4 pixels from the left, then body lines of 16
// rows each, as many as the image's height leaves below the title.
constexpr int CommentIndent = 4;
constexpr int CommentLineHeight = 16;
constexpr int CommentBodyLines = 64 / CommentLineHeight - 1;  // areas::CommentHeight
const int CommentTitleRoom = areas::CommentWidth - 2 * CommentIndent;
const int CommentColumns = (areas::CommentWidth - 8) / 8;

// The text pages keep a margin of 4 pixels on both sides of the text window.
constexpr int PageMargin = 4;
const int PageRoom = areas::TextWidth - 2 * PageMargin;

// The viewer's font on the music page: cells of 16 pixels advancing by 8 (the font's cell
// less the advance adjustment start-up sets); a playing line also carries the mark, its
// number and the position, which need this many characters besides the title.
constexpr int PlaylistAdvance = 8;
constexpr int PlaylistLineFrame = 10;

// The widest the main menu and the loading screen draw the pack's title: the screen less a
// margin of 20 on each side, and the title's own padding.
constexpr int ScreenTitleRoom = 760;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string FileName(const std::string& path) {
  return fs::path(path).filename().string();
}

class FitChecker {
 public:
  FitChecker(const PackSource& source, const Unifont& font, std::vector<std::string>* problems)
      : source_(source), font_(font), problems_(problems) {}

  void Check() {
    CheckPackName();
    CheckPictures();
    CheckModules();
    CheckControlComments();
    CheckPage("info.txt", source_.info.info);
    CheckPage("about.txt", source_.info.about);
    CheckPage("help.txt", source_.info.help);
  }

 private:
  void Problem(const std::string& file, const std::string& what) {
    problems_->push_back(source_.folder + "/" + file + ": " + what);
  }

  int Width(const std::string& text, bool bold, int scale = 1) const {
    TextStyle style;
    style.bold = bold;
    style.scale = scale;
    return TextWidth(font_, text, style);
  }

  int WrappedLines(const std::string& text) const {
    return text.empty() ? 0 : static_cast<int>(WrapText(font_, text, CommentColumns).size());
  }

  // The pack's name sits right of the page's heading, on every content screen; the widest
  // heading leaves the least room.
  int HeadingRoom() const {
    int widest = 0;
    for (const char* heading : {"ABOUT", "INFO", "HELP", "PICTURES", "MUSIC"}) {
      widest = std::max(widest, Width(heading, true, 3));
    }
    return areas::Panel.w - CommentIndent - widest - 8;
  }

  void CheckPackName() {
    const PackInfo& info = source_.info;
    std::string name = info.subtitle.empty() ? info.title : info.title + " \u00B7 " + info.subtitle;
    int width = Width(name, false);
    if (width > HeadingRoom()) {
      Problem("pack.ini",
              "[pack] title and subtitle: " + Quoted(name) + " is " + std::to_string(width) +
                  " pixels wide, the page heading has room for " + std::to_string(HeadingRoom()));
    }
    for (auto [key, text] : {std::pair{"title", &info.title}, {"subtitle", &info.subtitle}}) {
      int smallest = Width(*text, true) + 8;
      if (smallest > ScreenTitleRoom) {
        Problem("pack.ini", std::string("[pack] ") + key + ": " + std::to_string(smallest) +
                                " pixels wide at its smallest, the main menu shows " +
                                std::to_string(ScreenTitleRoom));
      }
    }
  }

  // False, after the problem, when the title runs past the comment box.
  bool CheckCommentTitle(const std::string& file, const std::string& what,
                         const std::string& title) {
    int width = Width(title, true);
    if (width <= CommentTitleRoom) return true;
    Problem(file, what + " " + Quoted(title) + " is " + std::to_string(width) +
                      " pixels wide, the comment box shows " + std::to_string(CommentTitleRoom));
    return false;
  }

  // A comment body: lines before the key's own text, then the key's text.
  void CheckCommentBody(const std::string& section, const std::string& key, int linesBefore,
                        const std::string& text) {
    int lines = WrappedLines(text);
    int room = std::max(0, CommentBodyLines - linesBefore);
    if (lines <= room) return;
    Problem("pack.ini", "[" + section + "] " + key + ": " + std::to_string(lines) +
                            " lines, the comment box has room for " + std::to_string(room));
  }

  void CheckPictures() {
    for (size_t i = 0; i < source_.pictures.size() && i < source_.info.pictures.size(); ++i) {
      const PictureInfo& p = source_.info.pictures[i];
      std::string file = "pictures/" + FileName(source_.pictures[i].path);
      // A title too long for the comment box is said once, though the lists show it too.
      bool titleFits = CheckCommentTitle(file, "its title", p.title);
      std::string by = p.artist.empty() ? "" : "by " + p.artist + " \u00B7 ";
      int sizeLines = WrappedLines(by + std::to_string(p.width) + " x " + std::to_string(p.height));
      CheckCommentBody(file, "description", sizeLines, p.description);
      if (titleFits && ListsUsed("@pictures")) {
        CheckPageLine(file, "its title in the @pictures list",
                      std::to_string(i + 1) + ". " + p.title, true);
      }
    }
  }

  void CheckModules() {
    for (size_t i = 0; i < source_.modules.size() && i < source_.info.modules.size(); ++i) {
      const ModuleInfo& m = source_.info.modules[i];
      std::string file = "music/" + FileName(source_.modules[i].path);
      int characters = static_cast<int>(DecodeUtf8(m.title).size());
      bool titleFits = characters <= PlaylistTitleRoom();
      if (!titleFits) {
        Problem(file, "its title " + Quoted(m.title) + " has " + std::to_string(characters) +
                          " characters, a playlist line has room for " +
                          std::to_string(PlaylistTitleRoom()));
      } else {
        titleFits = CheckCommentTitle(file, "its title", m.title);
      }
      int creditLines = m.credit.empty() ? 0 : WrappedLines("by " + m.credit);
      CheckCommentBody(file, "credit", WrappedLines(m.format),
                       m.credit.empty() ? "" : "by " + m.credit);
      CheckCommentBody(file, "description", creditLines + WrappedLines(m.format), m.description);
      if (titleFits && (ListsUsed("@modules") || ListsUsed("@credits"))) {
        CheckPageLine(file, "its title in the module list", std::to_string(i + 1) + ". " + m.title,
                      true);
      }
    }
  }

  void CheckControlComments() {
    for (int i = 0; i < InterfaceCommentCount; ++i) {
      CheckCommentBody("comments", ControlCommentKeys[i], 0, source_.info.comments[i].text);
    }
  }

  bool ListsUsed(const std::string& list) const {
    for (const std::string* text : {&source_.info.info, &source_.info.about, &source_.info.help}) {
      std::istringstream lines(*text);
      std::string line;
      while (std::getline(lines, line)) {
        if (line.find(list) != std::string::npos) return true;
      }
    }
    return false;
  }

  void CheckPageLine(const std::string& file, const std::string& what, const std::string& text,
                     bool bold, int scale = 1) {
    int width = Width(text, bold, scale);
    if (width <= PageRoom) return;
    Problem(file, what + " is " + std::to_string(width) + " pixels wide, the text window shows " +
                      std::to_string(PageRoom));
  }

  // Titles and headings are drawn on one line each, never wrapped: a long one runs off the
  // window's right edge.
  void CheckPage(const std::string& file, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos) continue;
      line = line.substr(start);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
      std::string where = "line " + std::to_string(number);
      if (line.rfind("## ", 0) == 0) {
        CheckPageLine(file, where + ": the heading", line.substr(3), true);
      } else if (line.rfind("# ", 0) == 0) {
        CheckPageLine(file, where + ": the title", line.substr(2), true, 2);
      }
    }
  }

  const PackSource& source_;
  const Unifont& font_;
  std::vector<std::string>* problems_;
};

}  // namespace

int PlaylistTitleRoom() {
  return static_cast<int>(layout::FirstPlaylistLine.width) / PlaylistAdvance - PlaylistLineFrame;
}

void FindWhatWillNotFit(const PackSource& source, const Unifont& font,
                        std::vector<std::string>* problems) {
  FitChecker(source, font, problems).Check();
}
