#include "engine/display/visible_part.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Pixels kept beyond the screen's edges, so that filtering at an edge samples what it did.
constexpr int kMargin = 2;

// Where a straight copy of the whole picture lands: its top left corner in whole pixels.
int straightEdge(float centre, int size) { return static_cast<int>(std::lround(centre - static_cast<float>(size) / 2)); }

}  // namespace

std::optional<PixelRect> visiblePart(const Affine& toScreen, const Bounds& local, int pictureWidth, int pictureHeight,
                                     int screenWidth, int screenHeight) {
  const Affine& m = toScreen;
  if (local.empty || pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return std::nullopt;
  const float drawnWidth = (local.xMax - local.xMin) * m.a, drawnHeight = (local.yMax - local.yMin) * m.d;
  if (std::fabs(drawnWidth - static_cast<float>(pictureWidth)) > 1 ||
      std::fabs(drawnHeight - static_cast<float>(pictureHeight)) > 1)
    return std::nullopt;
  const Point centre = m.apply(local.center());
  const int left = straightEdge(centre.x, pictureWidth), top = straightEdge(centre.y, pictureHeight);
  PixelRect part{std::clamp(-left - kMargin, 0, pictureWidth), std::clamp(-top - kMargin, 0, pictureHeight),
                 std::clamp(screenWidth - left + kMargin, 0, pictureWidth),
                 std::clamp(screenHeight - top + kMargin, 0, pictureHeight)};
  if (part.isEmpty()) return PixelRect{};
  return part;
}

Bounds partBounds(const Affine& toScreen, const Bounds& local, int pictureWidth, int pictureHeight,
                  const PixelRect& part) {
  const Affine& m = toScreen;
  const Point centre = m.apply(local.center());
  // The part's centre is put on whole pixels from the whole picture's rounded corner, so that its
  // own straight copy rounds to the same place.
  const float left = static_cast<float>(straightEdge(centre.x, pictureWidth) + part.x0);
  const float top = static_cast<float>(straightEdge(centre.y, pictureHeight) + part.y0);
  const float width = static_cast<float>(part.x1 - part.x0), height = static_cast<float>(part.y1 - part.y0);
  Bounds bounds;
  bounds.include(Point{(left - m.tx) / m.a, (top - m.ty) / m.d});
  bounds.include(Point{(left + width - m.tx) / m.a, (top + height - m.ty) / m.d});
  return bounds;
}

}  // namespace engine
