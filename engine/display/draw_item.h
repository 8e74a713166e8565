#pragma once
// One drawing operation of a frame, holding everything that decides its pixels, so that two
// frames' operations can be compared without looking at the display list again.
#include <algorithm>
#include <cstdint>

#include "engine/display/geometry.h"

namespace engine {

// A rectangle of whole screen pixels; x1 and y1 are exclusive.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t area() const { return isEmpty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
  PixelRect intersected(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  PixelRect united(const PixelRect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool intersects(const PixelRect& o) const { return !intersected(o).isEmpty(); }
  bool operator==(const PixelRect&) const = default;
};

class InkRows;

struct DrawItem {
  const void* object = nullptr;                     // the display object, to follow it from frame to frame
  const void* texture = nullptr;                    // the backend's picture; null for a filled rectangle
  std::uint64_t content = 0;                        // which picture (a serial the backend gives each upload)
  Affine transform;                                 // object-local units to screen pixels
  Bounds local;                                     // the object's rectangle in its own units
  std::uint8_t r = 255, g = 255, b = 255, a = 255;  // tint and alpha as drawn
  bool mirrored = false;
  // Drawn turned, or at another size than its picture's: such a copy must not be redrawn in part,
  // since a clipped one samples the picture at other places than a whole one.
  bool resampled = false;
  bool opaque = false;                      // a picture without transparent pixels: drawn unfaded it needs no blending
  PixelRect box;                            // the screen pixels it can touch, filtering included
  const InkRows* ink = nullptr;             // where the picture has anything to show, when known
  // A picture drawn unturned at its own size: where its top left pixel lands, and whether its fully
  // opaque pixels (all of it when `opaque`, else as `ink` says) replace what is below exactly.
  PixelRect straight;
  bool hides = false;
  int textureWidth = 0, textureHeight = 0;  // the picture's own size in pixels
  // The picture already turned and sized as drawn (the backend's own copy of it, `preparedSerial`
  // telling its renderings apart), copied straight to whole pixels at its top left corner.
  const void* prepared = nullptr;
  std::uint64_t preparedSerial = 0;
  PixelRect preparedRect;

  bool looksLike(const DrawItem& o) const {
    return texture == o.texture && content == o.content && r == o.r && g == o.g && b == o.b && a == o.a &&
           mirrored == o.mirrored && box == o.box && transform.a == o.transform.a && transform.b == o.transform.b &&
           transform.c == o.transform.c && transform.d == o.transform.d && transform.tx == o.transform.tx &&
           transform.ty == o.transform.ty && local.xMin == o.local.xMin && local.yMin == o.local.yMin &&
           local.xMax == o.local.xMax && local.yMax == o.local.yMax;
  }
};

}  // namespace engine
