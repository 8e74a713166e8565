#include "engine/display/damage.h"

#include <algorithm>

namespace engine {

void Damage::setScreen(int width, int height) { screen_ = {0, 0, width, height}; }

void Damage::addAll() {
  rects_.clear();
  rects_.push_back(screen_);
}

std::int64_t Damage::area() const {
  std::int64_t total = 0;
  for (const auto& rect : rects_) total += rect.area();
  return total;
}

void Damage::add(const PixelRect& raw) {
  PixelRect rect = raw.intersected(screen_);
  if (rect.isEmpty() || isFull()) return;
  for (const auto& held : rects_)
    if (held.intersected(rect) == rect) return;
  rects_.push_back(rect);
  mergeOverlapping();
  while (rects_.size() > kMaxRects) mergeClosestPair();
  if (static_cast<double>(area()) > kFullShare * static_cast<double>(screen_.area())) addAll();
}

// Overlapping rectangles become their union, so no pixel is drawn twice in one frame.
void Damage::mergeOverlapping() {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects_.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j)
        if (rects_[i].intersects(rects_[j])) {
          rects_[i] = rects_[i].united(rects_[j]);
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
}

// The two whose union wastes the fewest pixels.
void Damage::mergeClosestPair() {
  size_t bestI = 0, bestJ = 1;
  std::int64_t bestWaste = -1;
  for (size_t i = 0; i < rects_.size(); ++i)
    for (size_t j = i + 1; j < rects_.size(); ++j) {
      std::int64_t waste = rects_[i].united(rects_[j]).area() - rects_[i].area() - rects_[j].area();
      if (bestWaste < 0 || waste < bestWaste) {
        bestWaste = waste;
        bestI = i;
        bestJ = j;
      }
    }
  rects_[bestI] = rects_[bestI].united(rects_[bestJ]);
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestJ));
  mergeOverlapping();
}

void Damage::compare(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after) {
  previousIndex_.clear();
  for (size_t i = 0; i < before.size(); ++i) previousIndex_.emplace(before[i].object, i);
  oldMatched_.assign(before.size(), false);
  matchedOld_.clear();
  matchedNew_.clear();

  for (size_t n = 0; n < after.size(); ++n) {
    const DrawItem& item = after[n];
    auto found = previousIndex_.find(item.object);
    if (found == previousIndex_.end()) {
      add(item.box);
      continue;
    }
    const DrawItem& old = before[found->second];
    oldMatched_[found->second] = true;
    if (!old.looksLike(item)) {
      add(old.box);
      add(item.box);
      continue;
    }
    matchedOld_.push_back(found->second);
    matchedNew_.push_back(n);
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!oldMatched_[i]) add(before[i].box);

  // Unchanged objects keep their pixels only where their stacking is unchanged: the longest run
  // that kept its old order stays, the others changed places and are redrawn.
  const size_t count = matchedOld_.size();
  tails_.clear();
  tailIndex_.clear();
  links_.assign(count, SIZE_MAX);
  for (size_t k = 0; k < count; ++k) {
    size_t value = matchedOld_[k];
    auto at = std::lower_bound(tails_.begin(), tails_.end(), value);
    size_t length = static_cast<size_t>(at - tails_.begin());
    if (length > 0) links_[k] = tailIndex_[length - 1];
    if (at == tails_.end()) {
      tails_.push_back(value);
      tailIndex_.push_back(k);
    } else {
      *at = value;
      tailIndex_[length] = k;
    }
  }
  inOrder_.assign(count, false);
  if (!tailIndex_.empty())
    for (size_t k = tailIndex_.back(); k != SIZE_MAX; k = links_[k]) inOrder_[k] = true;
  for (size_t k = 0; k < count; ++k)
    if (!inOrder_[k]) {
      add(before[matchedOld_[k]].box);
      add(after[matchedNew_[k]].box);
    }
}

}  // namespace engine
