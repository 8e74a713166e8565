/*
 * Compares two drawing states in two steps: whatever changes the picture itself must match
 * exactly, while its placement may differ by less than the allowed shift at each corner.
 */
#include "engine/display/unseen_change.h"

#include <cmath>

namespace engine {
namespace {

bool sameLook(const DrawItem& x, const DrawItem& y) {
  return x.texture == y.texture && x.content == y.content && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a &&
         x.mirrored == y.mirrored && x.opaque == y.opaque && x.resampled == y.resampled &&
         x.textureWidth == y.textureWidth && x.textureHeight == y.textureHeight;
}

// Bit 0 of i picks the x side and bit 1 the y side, so 3 is (xMax, yMax).
Point corner(const DrawItem& item, int i) {
  const Bounds& b = item.local;
  return item.transform.apply({(i & 1) ? b.xMax : b.xMin, (i & 2) ? b.yMax : b.yMin});
}

}  // namespace

bool drawsAlike(const DrawItem& drawn, const DrawItem& next) {
  if (!sameLook(drawn, next)) return false;
  if (drawn.looksLike(next)) return true;
  for (int i = 0; i < 4; ++i) {
    Point from = corner(drawn, i), to = corner(next, i);
    float dx = to.x - from.x, dy = to.y - from.y;
    // Squared distances avoid a root: a step of (0.4, 0.4) gives 0.32, over 0.25.
    if (dx * dx + dy * dy >= kUnseenShift * kUnseenShift) return false;
  }
  return true;
}

}  // namespace engine
