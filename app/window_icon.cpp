#include "app/window_icon.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/png_file.h"
#include "platform/gl_window.h"

namespace {

// Where the icon lies from the program's folder: installed (bin/ beside share/), or in the
// build tree, where the packaging step draws it.
constexpr const char* IconPlaces[] = {
    "../share/icons/hicolor/64x64/apps/zytpack.png",
    "../packaging/icons/64x64/zytpack.png",
};

}  // namespace

void ShowInstalledIcon() {
  std::string folder = ProgramFolder();
  if (folder.empty()) return;
  for (const char* place : IconPlaces) {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPngFile(folder + place, &width, &height, &rgba)) continue;
    SetWindowIcon(rgba.data(), static_cast<int32_t>(width), static_cast<int32_t>(height));
    return;
  }
}
