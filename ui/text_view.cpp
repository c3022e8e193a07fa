#include "ui/text_view.h"

#include <algorithm>
#include <cstring>

#include "gfx/font.h"

namespace {
uint32_t CellsIn(uint32_t pixels, uint32_t cellSize, int32_t adjust) {
  int64_t step = int64_t{cellSize} + adjust;
  return step > 0 ? static_cast<uint32_t>(pixels / step) : 0;
}

// Word characters are kept together on one row: digits, '@' and the capitals, the small
// letters, the upper half of the code page from 0xC0 (accented letters), and '!' to the
// apostrophe. Every other byte stands alone, so a full stop may start the next row.
bool IsWordCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 ||
         (c >= '!' && c <= '\'');
}

constexpr char LineFeed = '\n';
constexpr char Tab = '\t';
constexpr uint32_t TabColumns = 4;
}  // namespace

uint32_t TextColumns(const Font& font, uint32_t width) {
  return CellsIn(width, font.cellSize, font.advanceAdjust);
}

uint32_t TextRows(const Font& font, uint32_t height) {
  return CellsIn(height, font.cellSize, font.lineAdjust);
}

TextView::TextView(const char* initialText) : Control(ControlKind::TextView) {
  SetText(initialText);
  Refresh();
}

void TextView::SetText(const char* newText) {
  // No text at all is shown as an empty one.
  if (newText == nullptr) newText = "";
  if (text && *text == newText) return;
  text = newText;
  dirty = true;
}

std::string TextView::NextWord(size_t position) const {
  // At or past the end of the text (or before any text) no word starts.
  if (!text || position >= text->size()) return std::string();
  const std::string& source = *text;
  size_t end = position;
  while (end < source.size() && IsWordCharacter(static_cast<unsigned char>(source[end]))) ++end;
  // A comma ends the run it follows, or forms a word of its own.
  if (end < source.size() && source[end] == ',') ++end;
  return source.substr(position, end - position);
}

// Fills fixed-width rows from the text. A word that does not fit in what is left of a row
// moves to the next one; a word longer than a whole row is cut at the row's end. Spaces at the
// start of a row are dropped, a line feed pads its row with spaces, and a tab stands for up to
// four columns. Text beyond the last row is left out.
void TextView::Refresh() {
  const uint32_t cols = TextColumns(TextFont, width);
  const uint32_t rows = TextRows(TextFont, height);
  lines.assign(size_t{rows} * (cols + 1) + 1, '\0');
  dirty = false;
  if (cols == 0 || rows == 0) return;

  static const std::string noText;
  const std::string& source = text ? *text : noText;
  size_t p = 0;
  uint32_t r = 0, g = 0;
  std::string word;  // the pending word; empty when none
  auto cell = [&](uint32_t column) { return lines.begin() + size_t{r} * (cols + 1) + column; };
  auto padRow = [&] { std::fill(cell(g), cell(cols), ' '); };
  auto endRow = [&] {
    *cell(cols) = LineFeed;
    ++r;
    g = 0;
  };

  while (r < rows && (p < source.size() || !word.empty())) {
    if (word.empty()) word = NextWord(p);
    const uint32_t room = cols - g;
    if (!word.empty()) {
      if (word.size() >= cols && g == 0) {
        std::copy_n(word.begin(), cols, cell(0));
        endRow();
        p += cols;
        word.clear();
      } else if (word.size() > room) {
        padRow();
        endRow();
      } else {
        std::copy(word.begin(), word.end(), cell(g));
        g += static_cast<uint32_t>(word.size());
        p += word.size();
        word.clear();
      }
      continue;
    }
    const char c = source[p];
    if (room == 0) {
      endRow();
    } else if (g == 0 && c == ' ') {
      ++p;
    } else if (c == LineFeed) {
      padRow();
      endRow();
      ++p;
    } else if (c == Tab) {
      // The tab byte sits in its first column and the columns it spans hold spaces, so that
      // no zero byte ends the row early.
      const uint32_t span = std::min(TabColumns, room);
      *cell(g) = Tab;
      std::fill(cell(g + 1), cell(g + span), ' ');
      g += span;
      ++p;
    } else {
      *cell(g) = c;
      ++g;
      ++p;
    }
  }
}

void TextView::Draw(float) {
  if (dirty) Refresh();
  DrawText(TextFont, x, y, depth, lines.data());
}
