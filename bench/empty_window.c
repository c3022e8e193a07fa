/* The floor under the viewer's start-up: a program that opens an 800 x 600 OpenGL window
 * through SDL, clears it, presents it once and exits. bench/startup.sh times it beside the
 * viewer, so that the share of start-up that is the window system and the renderer shows. */
#include <GL/gl.h>
#include <SDL2/SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("empty", 0, 0, 800, 600, SDL_WINDOW_OPENGL);
  if (window == NULL) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == NULL) return 1;
  glClearColor(0.094f, 0.137f, 0.16f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
