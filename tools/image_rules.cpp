#include "tools/image_rules.h"

#include <algorithm>

namespace {

std::string Size(uint32_t width, uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

bool IsBlack(const uint8_t* pixel) {
  return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

// Images whose black inside a shape is meant to be seen through: the counters of glyphs in
// the font, the texts and the comments, and the open middle of the player's panel.
bool HolesAreMeant(EntryRole role) {
  return role == EntryRole::Font || role == EntryRole::TextPage || role == EntryRole::Comment ||
         role == EntryRole::PlayerFrame;
}

bool IsPowerOfTwo(uint32_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

std::optional<std::string> SizeProblem(const ViewerEntry& entry, uint32_t width, uint32_t height) {
  using namespace layout;
  auto atMost = [&](uint32_t w, uint32_t h, const char* where) -> std::optional<std::string> {
    if (width <= w && height <= h) return std::nullopt;
    return Size(width, height) + ", larger than " + where + " (" + Size(w, h) + ")";
  };
  switch (entry.role) {
    case EntryRole::Background:
    case EntryRole::Loading: {
      // A smaller one leaves the rest of the screen black around it.
      std::optional<std::string> larger = atMost(ScreenWidth, ScreenHeight, "the screen");
      if (larger || (width == ScreenWidth && height == ScreenHeight)) return larger;
      return Size(width, height) + ", smaller than the screen (" + Size(ScreenWidth, ScreenHeight) +
             ") it must cover";
    }
    case EntryRole::Panel:
      return atMost(ScreenWidth, ScreenHeight, "the screen");
    case EntryRole::Thumbnail:
      return atMost(ThumbnailMaxWidth, ThumbnailMaxHeight, "a gallery cell");
    case EntryRole::Comment:
      return atMost(CommentArea.width, CommentArea.height, "the comment area");
    case EntryRole::Button:
    case EntryRole::PlayerFrame: {
      ScreenRect place = entry.role == EntryRole::Button ? entry.place : Player;
      if (width == place.width && height == place.height) return std::nullopt;
      return Size(width, height) + ", but " + entry.what + " is " + Size(place.width, place.height);
    }
    case EntryRole::ScrollPiece:
      if (width == ScrollBar.width) return std::nullopt;
      return std::to_string(width) + " wide, but the scroll bar is " +
             std::to_string(ScrollBar.width);
    case EntryRole::TextPage:
      if (height <= TextWindow.height) {
        return Size(width, height) + ", not taller than the text window (" +
               std::to_string(TextWindow.height) + " rows): it cannot scroll";
      }
      return atMost(TextWindow.width, 65535, "the text window");
    case EntryRole::Font:
      if (width != height || width % 16 != 0 || !IsPowerOfTwo(width)) {
        return Size(width, height) +
               ", not a square of 16 x 16 cells with a power of two for its side";
      }
      return std::nullopt;
    case EntryRole::Module:
    case EntryRole::Picture:
    case EntryRole::Cursor:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

uint64_t BlackInside(const uint8_t* pixels, uint32_t width, uint32_t height) {
  // Flood the black from the edge; what stays unreached is inside.
  size_t count = size_t{width} * height;
  std::vector<uint8_t> reached(count, 0);
  std::vector<size_t> todo;
  auto visit = [&](uint32_t x, uint32_t y) {
    size_t i = size_t{y} * width + x;
    if (reached[i] || !IsBlack(pixels + i * 4)) return;
    reached[i] = 1;
    todo.push_back(i);
  };
  for (uint32_t x = 0; x < width; ++x) {
    visit(x, 0);
    visit(x, height - 1);
  }
  for (uint32_t y = 0; y < height; ++y) {
    visit(0, y);
    visit(width - 1, y);
  }
  while (!todo.empty()) {
    size_t i = todo.back();
    todo.pop_back();
    uint32_t x = static_cast<uint32_t>(i % width);
    uint32_t y = static_cast<uint32_t>(i / width);
    if (x > 0) visit(x - 1, y);
    if (x + 1 < width) visit(x + 1, y);
    if (y > 0) visit(x, y - 1);
    if (y + 1 < height) visit(x, y + 1);
  }
  uint64_t inside = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!reached[i] && IsBlack(pixels + i * 4)) ++inside;
  }
  return inside;
}

std::vector<std::string> ImageProblems(const ViewerEntry& entry, const uint8_t* pixels,
                                       uint32_t width, uint32_t height) {
  std::vector<std::string> problems;
  if (std::optional<std::string> size = SizeProblem(entry, width, height)) {
    problems.push_back(*size);
  }
  if (entry.keyed && !HolesAreMeant(entry.role) && width > 0 && height > 0) {
    uint64_t inside = BlackInside(pixels, width, height);
    if (inside > 0) {
      problems.push_back(std::to_string(inside) +
                         " black pixels inside its shape show as holes (black is transparent "
                         "here; paint them 1, 1, 1)");
    }
  }
  return problems;
}

std::optional<std::string> ScrollBarProblem(const ScrollBarPieces& pieces) {
  for (bool loaded : pieces.loaded) {
    if (!loaded) return std::nullopt;  // a missing piece is reported as such
  }
  // The bar draws the lower arrow from one row above its bottom, the middle piece over the
  // arrow's top row and the upper arrow over the middle piece's top row: together they take
  // the rows 1 to down + middle + up - 2 above the bar's bottom edge.
  uint32_t down = std::max(pieces.heights[0], pieces.heights[1]);
  uint32_t up = std::max(pieces.heights[2], pieces.heights[3]);
  uint32_t middle = pieces.heights[4];
  uint32_t stacked = down + middle + up - 2;
  if (stacked <= layout::ScrollBar.height) return std::nullopt;
  return "its arrows and middle piece stack " + std::to_string(stacked) +
         " rows high, more than the bar's " + std::to_string(layout::ScrollBar.height);
}
