// Captures what a drawing call sends down the OpenGL pipeline, through feedback mode: the
// vertices of every polygon it draws, in screen coordinates, with their texture coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

struct FeedbackVertex {
  float x, y;   // window position: screen pixels from the lower-left corner
  float depth;  // window depth, 0..1 (the viewer's depths -5..5 map to 1..0)
  float s, t;   // texture coordinates
  bool operator<(const FeedbackVertex& o) const;
  bool operator==(const FeedbackVertex& o) const;
};
std::ostream& operator<<(std::ostream& out, const FeedbackVertex& v);

struct FeedbackCapture {
  int polygons = 0;                     // polygons drawn (a quad may arrive as two triangles)
  std::vector<FeedbackVertex> corners;  // their distinct vertices, sorted
};

// Runs draw in feedback mode (nothing reaches the screen) and returns what it drew.
FeedbackCapture CaptureDrawing(const std::function<void()>& draw);

// The captured corners match the expected ones (in any order): positions within 1/1000 of a
// pixel (the viewport transform rounds), texture coordinates within 1e-6.
testing::AssertionResult SameCorners(const FeedbackCapture& drawn,
                                     std::vector<FeedbackVertex> expected);
