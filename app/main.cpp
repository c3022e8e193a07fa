// The viewer's entry point.
#include <cstdio>

int main() {
  std::fprintf(stderr, "zytpack: the viewer shell is not built yet\n");
  return 1;
}
