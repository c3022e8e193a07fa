// A page owns its controls and each control its textures and buffers: destroying a page
// releases all of them, and makes no OpenGL call once the context is gone. Built with
// --wrap=glDeleteTextures, so that every deletion of the core library passes through the
// counter below. Under the sanitizer build, LeakSanitizer checks the process at its exit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "gfx/font.h"
#include "platform/gl_window.h"
#include "tests/support/gl_context.h"
#include "tests/ui/ui_draw.h"
#include "ui/comment_view.h"
#include "ui/image_button.h"
#include "ui/page.h"
#include "ui/picture_thumb.h"
#include "ui/player_control.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_image.h"
#include "ui/text_view.h"

namespace {
int DeletedTextures = 0;
}  // namespace

extern "C" {
void __real_glDeleteTextures(GLsizei n, const GLuint* textures);
void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures) {
  DeletedTextures += n;
  __real_glDeleteTextures(n, textures);
}
}

namespace {
constexpr Rgba Grey{128, 128, 128, 255};

// One control of every kind, every texture it owns uploaded; the names of those textures.
std::vector<GLuint> BuildPage(Page& page, const Texture& comment) {
  std::vector<Texture*> owned;
  auto* button = new ImageButton("missing_h.tga", "missing_n.tga", 255);
  owned.insert(owned.end(), {&button->highlightImage, &button->normalImage});
  auto* bar = new ScrollBar;
  owned.insert(owned.end(),
               {&bar->upLit, &bar->upUnlit, &bar->middle, &bar->downLit, &bar->downUnlit});
  auto* panel = new PlayerControl;
  owned.insert(owned.end(), {&panel->forwardNormal, &panel->pauseNormal, &panel->rewindNormal,
                             &panel->playNormal, &panel->frameImage, &panel->forwardHot,
                             &panel->pauseHot, &panel->rewindHot, &panel->playHot});
  auto* thumb = new PictureThumb("missing_tn.tga", "missing.tga");
  owned.insert(owned.end(), {&thumb->thumbnail, &thumb->picture});
  auto* scroller = new ScrollImage("missing.tga");
  owned.push_back(scroller->image.get());
  auto* text = new TextView("a text the view copies and wraps");
  text->width = 80;
  text->height = 48;
  text->Refresh();
  auto* view = new CommentView;
  view->SetImage(&comment);

  std::vector<GLuint> names;
  for (Texture* texture : owned) {
    FillTexture(*texture, 70, 70, Grey);
    names.push_back(texture->glName);
  }
  int32_t id = 1;
  for (Control* control :
       std::initializer_list<Control*>{button, bar, panel, thumb, scroller, text, view}) {
    EXPECT_TRUE(page.AddControl(control, id++));
  }
  return names;
}
}  // namespace

TEST(PageLifetime, DestroyingAPageReleasesWhatItsControlsOwn) {
  REQUIRE_GL();
  Texture comment;
  FillTexture(comment, 10, 10, Grey);
  std::vector<GLuint> names;
  {
    Page page;
    names = BuildPage(page, comment);
    ClearScreen();
    page.DrawPage();
    for (GLuint name : names) ASSERT_TRUE(glIsTexture(name)) << name;
    DeletedTextures = 0;
  }
  EXPECT_EQ(DeletedTextures, static_cast<int>(names.size()));
  for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << name;
  EXPECT_TRUE(glIsTexture(comment.glName));  // the comment view does not own its image
}

// Runs last: it closes the test's OpenGL context. The pages of the program are destroyed at
// exit, after the context is gone; their textures then make no OpenGL call.
TEST(PageLifetime, DestroyingAPageAfterTheContextIsGoneCallsNoOpenGL) {
  REQUIRE_GL();
  Texture comment;
  FillTexture(comment, 10, 10, Grey);
  auto page = std::make_unique<Page>();
  BuildPage(*page, comment);
  CloseGLWindow();
  ASSERT_FALSE(HasGLContext());
  DeletedTextures = 0;
  page.reset();
  EXPECT_EQ(DeletedTextures, 0);
}
