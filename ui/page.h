// A page: up to 30 controls in the order added, drawn over a background image centred on the
// screen, and asked which control lies under a point. Each screen fills one page at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "ui/control.h"

struct Texture;

inline constexpr int32_t PageCapacity = 30;

struct Page {
  std::array<Control*, PageCapacity> controls{};  // in the order added; owned by the page
  int32_t count = 0;
  Texture* background = nullptr;  // not owned: the screen that builds the page keeps it
  int32_t backgroundDepth = -1;

  Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  // Destroys the controls, the last added first.
  ~Page();

  // Gives the control the id and takes ownership of it. When the page is full (or control is
  // null) nothing happens: the control keeps its id and stays the caller's; the result is
  // false.
  bool AddControl(Control* control, int32_t id);
  // The first control, in the order added, with this id; null when none has it.
  Control* FindControl(int32_t id) const;
  // The id of the first control, in the order added, whose rectangle holds the point, all four
  // edges included; -1 when none does. Where rectangles touch or overlap, the earlier wins.
  int32_t ControlAt(int32_t px, int32_t py) const;
  // Unlights every lit image button except those with id hotId.
  void ClearHighlights(int32_t hotId);
  // Draws the background centred on the screen, then every control in the order added.
  void DrawPage();
};
