// What makes an image of the pack wrong for its place on the screen: a size that breaks the
// screen's layout, or black inside the shape of an image whose black is the transparent key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/viewer_entries.h"

// The problems of one decoded image (RGBA rows as the decoder gives them), one short phrase
// each; none when it fits.
std::vector<std::string> ImageProblems(const ViewerEntry& entry, const uint8_t* pixels,
                                       uint32_t width, uint32_t height);

// Black pixels (0, 0, 0) that no path of black pixels joins to the image's edge: in a keyed
// image they are holes inside its shape.
uint64_t BlackInside(const uint8_t* pixels, uint32_t width, uint32_t height);

// The scroll bar's five pieces, which stack into one bar.
struct ScrollBarPieces {
  static constexpr int Count = 5;
  const char* names[Count] = {"scroll_dn_on.tga", "scroll_dn_off.tga", "scroll_up_on.tga",
                              "scroll_up_off.tga", "scroll_mid.tga"};
  bool loaded[Count] = {};
  uint32_t widths[Count] = {};
  uint32_t heights[Count] = {};
};
// What is wrong with the stacked bar, or nothing when the arrows and the middle piece stack
// within the bar's rectangle (or a piece is missing, which is reported as such).
std::optional<std::string> ScrollBarProblem(const ScrollBarPieces& pieces);
