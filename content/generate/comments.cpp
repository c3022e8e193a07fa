// The comment images: what the comment area (300 x 70 at (170, 130)) shows while the cursor
// rests on a control, a thumbnail or a playlist line. Each is 300 x 64 so that it keeps
// clear of the text window just above the area: a title line in amber and up to three lines
// of description, over a transparent (black) ground. What they say comes with the pack.
#include <string>
#include <vector>

#include "content/generate/jobs.h"
#include "content/generate/layout.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"
#include "contract/manifest.h"

using namespace theme;

namespace {

const Color WellMatte = Rgb(6, 10, 17);

Canvas Comment(const Unifont& font, const std::string& title,
               const std::vector<std::string>& body) {
  Canvas c(areas::CommentWidth, areas::CommentHeight, WellMatte, 0);
  TextStyle heading;
  heading.bold = true;
  heading.top = AmberLight;
  heading.bottom = Amber;
  heading.shadow = true;
  DrawText(c, font, 4, 0, title, heading);
  TextStyle text;
  text.top = Ice;
  text.bottom = Rgb(170, 200, 230);
  text.shadow = true;
  int y = 16;
  for (const std::string& paragraph : body) {
    for (const std::string& line : WrapText(font, paragraph, (areas::CommentWidth - 8) / 8)) {
      if (y + 16 > areas::CommentHeight) return c;
      DrawText(c, font, 4, y, line, text);
      y += 16;
    }
  }
  return c;
}

// Lines of the body; each is wrapped on its own, and empty ones are left out.
std::vector<std::string> Body(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

std::vector<std::string> PictureBody(const PictureInfo& p) {
  std::string by = p.artist.empty() ? "" : "by " + p.artist + " \u00B7 ";
  return Body({by + std::to_string(p.width) + " x " + std::to_string(p.height), p.description});
}

std::vector<std::string> ModuleBody(const ModuleInfo& m) {
  return Body({m.credit.empty() ? "" : "by " + m.credit, m.format, m.description});
}

}  // namespace

std::vector<Job> CommentJobs() {
  const Archive I = Archive::Interface;
  const TgaFormat rle{TgaType::Rle, 24};
  std::vector<Job> jobs;
  jobs.push_back(Job{"interface comments", 0.3f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < InterfaceCommentCount; ++i) {
                         const ControlComment& text = ctx.pack.comments[i];
                         Canvas c = Comment(ctx.font, text.title, Body({text.text}));
                         out.push_back(MakeTga(I, InterfaceCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  jobs.push_back(Job{"picture comments", 0.3f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < PictureCount; ++i) {
                         const PictureInfo& p = ctx.pack.pictures[i];
                         Canvas c = Comment(ctx.font, p.title, PictureBody(p));
                         out.push_back(MakeTga(I, PictureCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  jobs.push_back(Job{"module comments", 0.2f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < ModuleCount; ++i) {
                         const ModuleInfo& m = ctx.pack.modules[i];
                         Canvas c = Comment(ctx.font, m.title, ModuleBody(m));
                         out.push_back(MakeTga(I, ModuleCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  return jobs;
}
