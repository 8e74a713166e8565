// Rectangles shown for a frame's changes are fewer than its damage spans, cover every changed
// pixel, and never pass the allowed growth in area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/rect_merger.h"

namespace engine {
namespace {

// Overlapping rectangles count twice here, so a merge that leaves overlaps uses up its allowed
// growth sooner.
std::int64_t areaOf(const std::vector<PixelRect>& rects) {
  std::int64_t area = 0;
  for (const PixelRect& rect : rects) area += rect.area();
  return area;
}

// Goes pixel by pixel because one changed rectangle may be covered by several merged ones
// together, with none of them holding it whole.
bool coversEveryPixel(const std::vector<PixelRect>& merged, const std::vector<PixelRect>& rects) {
  for (const PixelRect& rect : rects)
    for (int y = rect.y0; y < rect.y1; ++y)
      for (int x = rect.x0; x < rect.x1; ++x) {
        bool covered = false;
        for (const PixelRect& m : merged) covered = covered || (x >= m.x0 && x < m.x1 && y >= m.y0 && y < m.y1);
        if (!covered) return false;
      }
  return true;
}

// Spans of 4-row strips down a slope: `shift` pixels to the right per strip, `width` wide.
std::vector<PixelRect> staircase(int x, int y, int width, int shift, int strips) {
  std::vector<PixelRect> rects;
  for (int i = 0; i < strips; ++i) rects.push_back({x + i * shift, y + i * 4, x + i * shift + width, y + i * 4 + 4});
  return rects;
}

TEST(RectMergerTest, MergesWithinTheGrowthAndCoversEveryChangedPixel) {
  struct Case {
    std::string name;
    std::vector<PixelRect> rects;
    // The share of extra area allowed over the whole list. The steep outline has 30 x 24 = 720
    // pixels, so 0.08 allows 57.6 more; joining two neighbours makes a 9x8 box of 72 from 48,
    // adding 24. Two such joins fit and a third does not: 30 - 2 = 28.
    double growth;
    size_t mergedCount;
  };
  std::vector<PixelRect> twoColumns = staircase(10, 0, 30, 0, 20);
  for (const PixelRect& rect : staircase(400, 2, 30, 0, 20)) twoColumns.push_back(rect);
  const std::vector<Case> cases = {
      {"nothing", {}, 0.08, 0},
      {"one", {{5, 5, 9, 9}}, 0.08, 1},
      {"a straight column of strips", staircase(10, 0, 30, 0, 25), 0.08, 1},
      {"two columns far apart", twoColumns, 0.08, 2},
      {"spans side by side with a thin gap", {{0, 0, 100, 4}, {101, 0, 200, 4}}, 0.08, 1},
      {"spans side by side far apart", {{0, 0, 10, 4}, {500, 0, 510, 4}}, 0.08, 2},
      {"a steep thin outline merges little", staircase(0, 0, 6, 3, 30), 0.08, 28},
      {"a gentle wide outline merges much", staircase(0, 0, 200, 1, 40), 0.08, 3},
      {"no growth: only exact joins", staircase(0, 0, 200, 1, 10), 0.0, 10},
  };
  // One merger serves all cases in turn, so anything kept from an earlier merge would show in a
  // later one.
  RectMerger merger;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PixelRect> merged = merger.merge(c.rects, c.growth);
    EXPECT_TRUE(coversEveryPixel(merged, c.rects));
    // In the thin gap case 400 + 396 = 796 pixels become 200 x 4 = 800, well under the 859.68
    // allowed.
    EXPECT_LE(static_cast<double>(areaOf(merged)), static_cast<double>(areaOf(c.rects)) * (1 + c.growth));
    EXPECT_EQ(merged.size(), c.mergedCount);
  }
}

}  // namespace
}  // namespace engine
