#include "engine/display/rect_merger.h"

#include <algorithm>

namespace engine {

namespace {

// Only rectangles whose rows meet or touch are joined: those are the steps of one staircase and
// the spans side by side on the same rows, and the candidates stay few.
bool rowsMeet(const PixelRect& a, const PixelRect& b) { return a.y0 <= b.y1 && b.y0 <= a.y1; }

std::int64_t addedByJoin(const PixelRect& a, const PixelRect& b) { return a.united(b).area() - a.area() - b.area(); }

bool costlier(const auto& a, const auto& b) { return a.added > b.added; }

}  // namespace

void RectMerger::offerJoins(std::uint32_t index) {
  const PixelRect& rect = rects_[index];
  for (std::uint32_t other = 0; other < rects_.size(); ++other) {
    if (other == index || !alive_[other] || !rowsMeet(rect, rects_[other])) continue;
    heap_.push_back({addedByJoin(rect, rects_[other]), index, other, versions_[index], versions_[other]});
    std::push_heap(heap_.begin(), heap_.end(), costlier<Join, Join>);
  }
}

const std::vector<PixelRect>& RectMerger::merge(const std::vector<PixelRect>& rects, double growth) {
  rects_.clear();
  std::int64_t area = 0;
  for (const PixelRect& rect : rects)
    if (!rect.isEmpty()) {
      rects_.push_back(rect);
      area += rect.area();
    }
  const auto count = static_cast<std::uint32_t>(rects_.size());
  versions_.assign(count, 0);
  alive_.assign(count, true);
  heap_.clear();
  for (std::uint32_t a = 0; a < count; ++a)
    for (std::uint32_t b = a + 1; b < count; ++b)
      if (rowsMeet(rects_[a], rects_[b])) heap_.push_back({addedByJoin(rects_[a], rects_[b]), a, b, 0, 0});
  std::make_heap(heap_.begin(), heap_.end(), costlier<Join, Join>);

  std::int64_t budget = static_cast<std::int64_t>(static_cast<double>(area) * growth);
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), costlier<Join, Join>);
    const Join join = heap_.back();
    heap_.pop_back();
    // One of them has grown or gone since this join was offered.
    if (!alive_[join.a] || !alive_[join.b] || versions_[join.a] != join.versionA || versions_[join.b] != join.versionB)
      continue;
    if (join.added > budget) break;  // the cheapest join left is too dear
    budget -= std::max<std::int64_t>(0, join.added);
    rects_[join.a] = rects_[join.a].united(rects_[join.b]);
    alive_[join.b] = false;
    ++versions_[join.a];
    offerJoins(join.a);
  }
  result_.clear();
  for (std::uint32_t i = 0; i < count; ++i)
    if (alive_[i]) result_.push_back(rects_[i]);
  return result_;
}

}  // namespace engine
