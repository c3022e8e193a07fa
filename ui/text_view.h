// A text shown in the bitmap font, wrapped into as many rows of as many columns as the view's
// rectangle holds. The view keeps its own copy of the text and rewraps only when the text or
// the rectangle changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"

struct Font;

// Characters per row that `width` pixels hold: width / (cellSize + advanceAdjust), rounded
// down. A step of zero or less (a font whose adjustment eats its whole cell) holds none.
uint32_t TextColumns(const Font& font, uint32_t width);
// Rows that `height` pixels hold: height / (cellSize + lineAdjust), rounded down; none for a
// step of zero or less.
uint32_t TextRows(const Font& font, uint32_t height);

struct TextView : Control {
  std::optional<std::string> text;  // copy of the last text given
  // The wrapped rows, made by Refresh: rows x (cols + 1) + 1 bytes. Each completed row holds
  // exactly cols characters and a line feed; the row where the text ends is followed by zeros.
  std::vector<char> lines;

  // Takes the text and wraps it; the rectangle is still 0 x 0, so the buffer starts empty.
  explicit TextView(const char* initialText);

  // Keeps a copy of newText and marks the view dirty, unless it equals the text held. A null
  // newText is taken as an empty text.
  void SetText(const char* newText);
  // The word that starts at `position` of the text: the longest run of word characters there
  // plus a comma right after it, or a lone comma. Empty when the byte there starts no word,
  // which includes any position at or past the end of the text.
  std::string NextWord(size_t position) const;
  // Wraps the text into lines with the metrics of TextFont, and clears dirty.
  void Refresh() override;
  // Draws the rows with TextFont: the first with the bottom of its cells at y, each further
  // row one line step lower. The scale is ignored.
  void Draw(float scale) override;
};
