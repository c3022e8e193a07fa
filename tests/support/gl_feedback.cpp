/*
 * Runs drawing code in OpenGL's feedback mode, where nothing is rasterised and the transformed
 * vertices come back as numbers. CaptureDrawing, which needs a current context, reduces them to a
 * polygon count and sorted distinct corners. SameCorners compares those with the expected ones
 * within a tolerance and lists both on a mismatch.
 */
#include "tests/support/gl_feedback.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>

bool FeedbackVertex::operator<(const FeedbackVertex& o) const {
  return std::tie(x, y, depth, s, t) < std::tie(o.x, o.y, o.depth, o.s, o.t);
}

bool FeedbackVertex::operator==(const FeedbackVertex& o) const {
  return std::tie(x, y, depth, s, t) == std::tie(o.x, o.y, o.depth, o.s, o.t);
}

FeedbackCapture CaptureDrawing(const std::function<void()>& draw) {
  // GL_3D_COLOR_TEXTURE: per vertex x, y, z, four colour and four texture values.
  constexpr int VertexFloats = 3 + 4 + 4;
  std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // This returns how many floats were written, or a negative number if the buffer overflowed; the
  // loop then never runs and the capture stays empty.
  GLint used = glRenderMode(GL_RENDER);

  FeedbackCapture capture;
  for (GLint i = 0; i < used;) {
    auto token = static_cast<GLint>(buffer[i++]);
    if (token != GL_POLYGON_TOKEN) break;  // only polygons are expected here
    auto count = static_cast<GLint>(buffer[i++]);
    ++capture.polygons;
    for (GLint v = 0; v < count; ++v, i += VertexFloats) {
      const GLfloat* f = &buffer[i];
      capture.corners.push_back({f[0], f[1], f[2], f[7], f[8]});
    }
  }
  // unique removes only neighbours, so equal corners must be brought together first: two triangles
  // sharing an edge give six vertices but four corners.
  std::sort(capture.corners.begin(), capture.corners.end());
  capture.corners.erase(std::unique(capture.corners.begin(), capture.corners.end()),
                        capture.corners.end());
  return capture;
}

std::ostream& operator<<(std::ostream& out, const FeedbackVertex& v) {
  return out << "(" << v.x << ", " << v.y << ", depth " << v.depth << " | s " << v.s << ", t "
             << v.t << ")";
}

testing::AssertionResult SameCorners(const FeedbackCapture& drawn,
                                     std::vector<FeedbackVertex> expected) {
  std::sort(expected.begin(), expected.end());
  auto close = [](const FeedbackVertex& a, const FeedbackVertex& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f &&
           std::fabs(a.depth - b.depth) < 1e-3f && std::fabs(a.s - b.s) < 1e-6f &&
           std::fabs(a.t - b.t) < 1e-6f;
  };
  // Differences within the tolerance can still change the sorted order, so corners may match in
  // any order. Sizes are compared first because is_permutation reads as many expected corners as
  // were drawn.
  bool same =
      drawn.corners.size() == expected.size() &&
      std::is_permutation(drawn.corners.begin(), drawn.corners.end(), expected.begin(), close);
  if (same) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "drew";
  for (const FeedbackVertex& v : drawn.corners) failure << " " << v;
  failure << "\nexpected";
  for (const FeedbackVertex& v : expected) failure << " " << v;
  return failure;
}
