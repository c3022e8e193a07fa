// The three pre-rendered text pages ("txtinfo.tga", "txtabout.tga", "txthelp.tga"), shown
// 327 x 255 at a time through the text window and scrolled row by row. They are drawn from
// the pack's info, about and help texts, with the same Unifont glyphs as the viewer's font,
// on a black (transparent) ground.
//
// The texts' markup, one line at a time:
//   # Title            a large heading
//   ## Heading         an amber heading
//   * Key :: text      a key or term in amber with its text beside it, wrapped under it
//   (blank line)       ends a paragraph
//   @thumbnails        the sixteen thumbnails, four by four
//   @pictures          the list of pictures (title, artist, size)
//   @modules           the list of modules (title, credit, format)
//   @credits           each module with its credit and its line of description
//   anything else      running text, wrapped; lines up to a blank line form one paragraph
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/generate/draw.h"
#include "content/generate/jobs.h"
#include "content/generate/layout.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"

using namespace theme;

namespace {

const Color WellMatte = Rgb(6, 10, 17);
const int Margin = 4;
const int Columns = (areas::TextWidth - 2 * Margin) / 8;  // 39
const int LineHeight = 16;

// A page is laid out first as a list of drawing steps with their heights, then drawn on a
// canvas exactly as tall as they need.
struct Block {
  int height;
  std::function<void(Canvas&, int y)> draw;
};

TextStyle Body() {
  TextStyle s;
  s.top = Ice;
  s.bottom = Rgb(168, 198, 230);
  s.shadow = true;
  return s;
}

TextStyle Accent() {
  TextStyle s;
  s.top = AmberLight;
  s.bottom = Amber;
  s.bold = true;
  s.shadow = true;
  return s;
}

class PageBuilder {
 public:
  PageBuilder(const Context& ctx) : ctx_(ctx) {}

  void Title(const std::string& text) {
    const Unifont& font = ctx_.font;
    Add(40, [&font, text](Canvas& c, int y) {
      TextStyle s = Accent();
      s.scale = 2;
      s.top = Rgb(255, 246, 214);
      DrawText(c, font, Margin, y + 4, text, s);
    });
  }

  void Heading(const std::string& text) {
    const Unifont& font = ctx_.font;
    Add(LineHeight + 10, [&font, text](Canvas& c, int y) {
      DrawText(c, font, Margin, y + 6, text, Accent());
      // A thin rule under the heading, fading to the right.
      for (int x = Margin; x < areas::TextWidth - Margin; ++x) {
        float a = 0.7f * (1 - (x - Margin) / static_cast<float>(areas::TextWidth));
        c.Blend(x, y + 6 + 15, Steel, a);
      }
    });
  }

  void Paragraph(const std::string& text, int indent = 0) {
    for (const std::string& line : WrapText(ctx_.font, text, Columns - indent)) Line(line, indent);
  }

  void Line(const std::string& text, int indent = 0, bool accent = false) {
    const Unifont& font = ctx_.font;
    Add(LineHeight, [&font, text, indent, accent](Canvas& c, int y) {
      DrawText(c, font, Margin + indent * 8, y, text, accent ? Accent() : Body());
    });
  }

  // "* Key :: text": the key in amber, the text after it, wrapped with a hanging indent.
  void Item(const std::string& key, const std::string& text) {
    const Unifont& font = ctx_.font;
    std::vector<std::string> lines = WrapText(font, key + "  " + text, Columns - 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      int indent = i == 0 ? 0 : 2;
      Add(LineHeight, [&font, line, key, indent, first = i == 0](Canvas& c, int y) {
        if (!first) {
          DrawText(c, font, Margin + indent * 8, y, line, Body());
          return;
        }
        DrawText(c, font, Margin, y, key, Accent());
        std::string rest = line.size() > key.size() ? line.substr(key.size()) : "";
        DrawText(c, font, Margin + TextWidth(font, key, TextStyle{}) + 1, y, rest, Body());
      });
    }
  }

  void Gap(int pixels) {
    Add(pixels, [](Canvas&, int) {});
  }

  void Thumbnails() {
    const std::vector<Canvas>& thumbs = ctx_.thumbnails;
    constexpr int w = 78, h = 58, gap = 5;  // four across fill the width
    for (int row = 0; row < 4; ++row) {
      Add(h + gap, [&thumbs, row](Canvas& c, int y) {
        for (int col = 0; col < 4; ++col) {
          size_t i = static_cast<size_t>(row * 4 + col);
          if (i >= thumbs.size() || thumbs[i].width() == 0) continue;
          Canvas small = Downscale(thumbs[i], w, h);
          int x = (areas::TextWidth - 4 * w - 3 * gap) / 2 + col * (w + gap);
          c.Draw(small, x, y);
        }
      });
    }
  }

  void PictureList() {
    const std::vector<PictureInfo>& pictures = ctx_.pack.pictures;
    for (size_t i = 0; i < pictures.size(); ++i) {
      const PictureInfo& p = pictures[i];
      Line(std::to_string(i + 1) + ". " + p.title, 0, true);
      std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
      Line(p.artist.empty() ? size : p.artist + ", " + size, 3);
    }
  }

  void ModuleList() {
    const std::vector<ModuleInfo>& modules = ctx_.pack.modules;
    for (size_t i = 0; i < modules.size(); ++i) {
      const ModuleInfo& m = modules[i];
      Line(std::to_string(i + 1) + ". " + m.title, 0, true);
      Paragraph(m.credit.empty() ? m.format : m.credit + ", " + m.format, 3);
    }
  }

  void Credits() {
    for (const ModuleInfo& m : ctx_.pack.modules) {
      Line(m.title, 0, true);
      std::string by = m.credit.empty() ? "" : "by " + m.credit + ". ";
      Paragraph(by + m.format + " module." + (m.description.empty() ? "" : " " + m.description), 2);
      Gap(4);
    }
  }

  Canvas Draw() const {
    int total = Margin;
    for (const Block& b : blocks_) total += b.height;
    total += Margin;
    // A page must be taller than the window to scroll at all; a short text gets empty rows.
    total = std::max(total, static_cast<int>(layout::TextWindow.height) + 1);
    Canvas c(areas::TextWidth, total, WellMatte, 0);
    int y = Margin;
    for (const Block& b : blocks_) {
      b.draw(c, y);
      y += b.height;
    }
    return c;
  }

 private:
  void Add(int height, std::function<void(Canvas&, int)> draw) {
    blocks_.push_back(Block{height, std::move(draw)});
  }

  const Context& ctx_;
  std::vector<Block> blocks_;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Lays out one page from its text.
void BuildPage(const std::string& text, PageBuilder* page) {
  std::istringstream in(text);
  std::string paragraph;
  auto flush = [&] {
    if (!paragraph.empty()) page->Paragraph(paragraph);
    paragraph.clear();
  };
  std::string raw;
  while (std::getline(in, raw)) {
    std::string line = Trim(raw);
    if (line.empty()) {
      flush();
      page->Gap(8);
    } else if (line.rfind("## ", 0) == 0) {
      flush();
      page->Heading(line.substr(3));
    } else if (line.rfind("# ", 0) == 0) {
      flush();
      page->Title(line.substr(2));
    } else if (line.rfind("* ", 0) == 0) {
      flush();
      size_t sep = line.find(" :: ");
      if (sep == std::string::npos) {
        page->Item("-", line.substr(2));
      } else {
        page->Item(line.substr(2, sep - 2), line.substr(sep + 4));
      }
    } else if (line == "@thumbnails") {
      flush();
      page->Thumbnails();
    } else if (line == "@pictures") {
      flush();
      page->PictureList();
    } else if (line == "@modules") {
      flush();
      page->ModuleList();
    } else if (line == "@credits") {
      flush();
      page->Credits();
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + line;
    }
  }
  flush();
}

}  // namespace

std::vector<Job> TextPageJobs() {
  std::vector<Job> jobs;
  struct Page {
    const char* entry;
    std::string PackInfo::*text;
  };
  for (Page page : {Page{"txtinfo.tga", &PackInfo::info}, Page{"txtabout.tga", &PackInfo::about},
                    Page{"txthelp.tga", &PackInfo::help}}) {
    jobs.push_back(Job{page.entry, 0.5f, [page](const Context& ctx) {
                         PageBuilder builder(ctx);
                         BuildPage(ctx.pack.*page.text, &builder);
                         return std::vector<Output>{MakeTga(Archive::Interface, page.entry,
                                                            builder.Draw(), Keying::Black,
                                                            {TgaType::Rle, 24})};
                       }});
  }
  return jobs;
}
