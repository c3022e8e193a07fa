// The comment images: what the comment area (300 x 70 at (170, 130)) shows while the cursor
// rests on a control, a thumbnail or a playlist line. Each is 300 x 64 so that it keeps
// clear of the text window just above the area: a title line in amber and up to three lines
// of description, over a transparent (black) ground.
#include <string>
#include <vector>

#include "app/manifest.h"
#include "content/generate/jobs.h"
#include "content/generate/layout.h"
#include "content/generate/modules.h"
#include "content/generate/pictures.h"
#include "content/generate/text.h"
#include "content/generate/theme.h"

using namespace theme;

namespace {

const Color WellMatte = Rgb(6, 10, 17);

Canvas Comment(const Unifont& font, const std::string& title,
               const std::vector<std::string>& body) {
  Canvas c(layout::CommentWidth, layout::CommentHeight, WellMatte, 0);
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
    for (const std::string& line : WrapText(font, paragraph, (layout::CommentWidth - 8) / 8)) {
      if (y + 16 > layout::CommentHeight) return c;
      DrawText(c, font, 4, y, line, text);
      y += 16;
    }
  }
  return c;
}

struct Text {
  std::string title, body;
};

// The interface comments, by control id (the order of `InterfaceCommentNames`).
const Text InterfaceTexts[InterfaceCommentCount] = {
    {"ABOUT",
     "Who made this pack: the viewer, the pictures, the font and the music, with "
     "their licences."},
    {"PICTURES",
     "Sixteen pictures drawn by code: fractals, ray-traced halls, old-school "
     "effects and landscapes."},
    {"MUSIC", "Seven tracker modules from two free games. Pick one, pause it or skip."},
    {"INFO", "What ZYT PACK is, and what its two archives hold."},
    {"HELP", "Every mouse action and every key, screen by screen."},
    {"EXIT", "Leave the pack. A dialog asks first."},
    {"BACK", "Back to the main menu."},
    {"DOWN", "Rest the cursor here to scroll down; the Down key does it too."},
    {"UP", "Rest the cursor here to scroll up; the Up key does it too."},
};

// Lines of the body; each is wrapped on its own.
std::vector<std::string> PictureBody(const Picture& p) {
  return {"by " + std::string(p.artist) + " \u00B7 " + std::to_string(p.width) + " x " +
              std::to_string(p.height),
          p.technique};
}

std::vector<std::string> ModuleBody(const Module& m) {
  return {"by " + std::string(m.credit),
          std::string(m.format) + " \u00B7 " + m.length + " \u00B7 " + m.licence,
          std::string("from Debian's ") + m.package};
}

}  // namespace

std::vector<Job> CommentJobs() {
  const Archive I = Archive::Interface;
  const TgaFormat rle{TgaType::Rle, 24};
  std::vector<Job> jobs;
  jobs.push_back(Job{"interface comments", 0.3f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < InterfaceCommentCount; ++i) {
                         Canvas c =
                             Comment(ctx.font, InterfaceTexts[i].title, {InterfaceTexts[i].body});
                         out.push_back(MakeTga(I, InterfaceCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  jobs.push_back(Job{"picture comments", 0.3f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < PictureCount; ++i) {
                         const Picture& p = Pictures()[i];
                         Canvas c = Comment(ctx.font, p.title, PictureBody(p));
                         out.push_back(MakeTga(I, PictureCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  jobs.push_back(Job{"module comments", 0.2f, [=](const Context& ctx) {
                       std::vector<Output> out;
                       for (int i = 0; i < ModuleCount; ++i) {
                         const Module& m = Modules()[i];
                         Canvas c = Comment(ctx.font, m.title, ModuleBody(m));
                         out.push_back(MakeTga(I, ModuleCommentNames[i], c, Keying::Black, rle));
                       }
                       return out;
                     }});
  return jobs;
}
