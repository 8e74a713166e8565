#pragma once
// Fewer, larger rectangles over the same pixels, for showing a frame's changes: each update of a
// window costs about the same whatever its size, and a frame's damage comes as many thin spans (a
// turned shape's outline is a staircase of them). Rectangles are joined cheapest first, by the
// pixels a join adds, until the added pixels would pass a share of the area they cover.
#include <cstdint>
#include <vector>

#include "engine/display/draw_item.h"

namespace engine {

class RectMerger {
 public:
  // `rects`: disjoint rectangles; `growth`: 0.05 lets the result cover at most 5 % more pixels
  // (counted per rectangle, overlaps twice). The result is valid until the next call.
  const std::vector<PixelRect>& merge(const std::vector<PixelRect>& rects, double growth);

 private:
  struct Join {
    std::int64_t added;
    std::uint32_t a, b;
    std::uint32_t versionA, versionB;
  };
  void offerJoins(std::uint32_t index);

  std::vector<PixelRect> rects_, result_;
  std::vector<std::uint32_t> versions_;
  std::vector<bool> alive_;
  std::vector<Join> heap_;
};

}  // namespace engine
