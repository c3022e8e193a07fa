// The base of every interface control: an identifier, a kind, a rectangle on the screen and a
// dirty flag. Setters of the derived kinds only record state and mark the control dirty; the
// look (which images it shows) is recomputed by Refresh at the start of the next draw.
#pragma once

#include <cstdint>

// Which derived class a control is. Screens branch on it; 2 is not used.
enum class ControlKind : int32_t {
  ImageButton = 0,
  TextView = 1,
  ScrollBar = 3,
  PictureThumb = 4,
  PlayerControl = 5,
  CommentView = 6,
  ScrollImage = 7,
};

struct Control {
  int32_t id = 0;      // given by Page::AddControl
  ControlKind kind;    // set by the derived constructor
  bool dirty = false;  // Refresh is due before the next draw
  int32_t depth = 0;   // z value passed to the draw operations
  int32_t x = 0;       // left edge, in pixels from the screen's left edge
  int32_t y = 0;       // bottom edge, in pixels from the screen's bottom edge (y grows upwards)
  uint32_t width = 0;
  uint32_t height = 0;

  explicit Control(ControlKind controlKind) : kind(controlKind) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  // Derived kinds release what they own: their textures and buffers.
  virtual ~Control() = default;

  // Recomputes which images the control shows from its state, and clears dirty.
  virtual void Refresh() = 0;
  // Draws the control; the kinds whose look depends on state refresh first when dirty.
  virtual void Draw(float scale) = 0;
};
