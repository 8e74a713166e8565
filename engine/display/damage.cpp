/*
 * Collects the screen pixels to redraw as spans held per strip of rows. compare matches the two
 * draw lists by object pointer, tells changed, vanished and restacked objects apart, and passes
 * their boxes or changed pixels on to add, which clips them to the screen and cuts them into
 * strips. While active_ holds covers, add also leaves out the columns they hide. rects builds
 * rectangles from the spans on demand. setScreen must come first because it sizes the strips, and
 * compare adds to whatever damage is already held, so clear has to separate one frame from the
 * next.
 */
#include "engine/display/damage.h"

#include <algorithm>

#include "engine/display/ink_rows.h"

namespace engine {

void Damage::setScreen(int width, int height) {
  screen_ = {0, 0, width, height};
  // Rounded up so that leftover rows get a strip of their own: a height of 10 gives 3 strips, the
  // last holding rows 8 and 9.
  strips_.assign(static_cast<size_t>((height + kStripHeight - 1) / kStripHeight), {});
  clear();
}

void Damage::clear() {
  for (auto& strip : strips_) strip.clear();
  full_ = false;
  area_ = 0;
  rectsStale_ = true;
}

void Damage::addAll() {
  clear();
  full_ = true;
}

void Damage::add(const PixelRect& raw) {
  PixelRect rect = raw.intersected(screen_);
  if (rect.isEmpty() || full_) return;
  // Starts at the strip boundary at or above the rectangle. Rows 6 to 11 visit the strips at 4 and
  // 8 and leave spans of rows 6-8 and 8-11. Clipping has already made y0 non-negative, which the
  // remainder and the strip index rely on.
  for (int top = rect.y0 - rect.y0 % kStripHeight; top < rect.y1; top += kStripHeight) {
    const Span span{rect.x0, rect.x1, std::max(rect.y0, top), std::min(rect.y1, top + kStripHeight)};
    if (active_.empty())
      addToStrip(static_cast<size_t>(top / kStripHeight), span);
    else
      addUncovered(static_cast<size_t>(top / kStripHeight), span);
  }
  rectsStale_ = true;
  // addAll drops the spans and zeroes area_; from then on full_ alone stands for the damage, and
  // further adds return early until clear.
  if (static_cast<double>(area_) > kFullShare * static_cast<double>(screen_.area())) addAll();
}

// A span joins every span of its strip it overlaps or nearly touches; their rows are united.
void Damage::addToStrip(size_t index, Span span) {
  std::vector<Span>& strip = strips_[index];
  // Skips spans that end at least kJoinGap to the left. With a span at columns 0-10, a new one
  // starting at 26 stays separate, while one starting at 25 is joined.
  auto first = strip.begin();
  while (first != strip.end() && first->x1 + kJoinGap <= span.x0) ++first;
  // Already contained in one span, so neither the strip nor area_ changes.
  if (first != strip.end() && first->x0 <= span.x0 && first->x1 >= span.x1 && first->y0 <= span.y0 &&
      first->y1 >= span.y1)
    return;
  auto last = first;
  // The test uses the span as widened so far, so one addition can swallow a chain of neighbours.
  // This keeps the strip ordered with gaps of at least kJoinGap.
  while (last != strip.end() && last->x0 < span.x1 + kJoinGap) {
    // Each absorbed span's pixels are taken off before the union's are added below, so area_ stays
    // the exact sum of all spans and overlaps are not counted twice.
    area_ -= std::int64_t{last->x1 - last->x0} * (last->y1 - last->y0);
    span = {std::min(span.x0, last->x0), std::max(span.x1, last->x1), std::min(span.y0, last->y0),
            std::max(span.y1, last->y1)};
    ++last;
  }
  area_ += std::int64_t{span.x1 - span.x0} * (span.y1 - span.y0);
  first = strip.erase(first, last);
  strip.insert(first, span);
}

// The span without the columns that covers above hide in all of its rows.
void Damage::addUncovered(size_t strip, Span span) {
  constexpr int kMaxPieces = 8;
  int from[kMaxPieces], to[kMaxPieces];
  int pieces = 1;
  from[0] = span.x0;
  to[0] = span.x1;
  for (const Cover* cover : active_) {
    const PixelRect& r = cover->rect;
    // A cover must reach over all rows of the span; one that hides only some of them would leave
    // changed pixels showing in the others.
    if (r.y0 > span.y0 || r.y1 < span.y1 || r.x1 <= span.x0 || r.x0 >= span.x1) continue;
    int hideFrom = r.x0, hideTo = r.x1;
    if (cover->rows) {
      // Rows are passed relative to the picture's top, and the columns come back relative to its
      // left edge, hence the r.x0 added afterwards. False means this cover hides nothing usable
      // here.
      if (!cover->rows->solidColumns(span.y0 - r.y0, span.y1 - r.y0, hideFrom, hideTo)) continue;
      hideFrom += r.x0;
      hideTo += r.x0;
    }
    for (int i = 0; i < pieces; ++i) {
      if (hideTo <= from[i] || hideFrom >= to[i]) continue;
      const bool left = hideFrom > from[i], right = hideTo < to[i];
      // Hidden in the middle: piece 0-100 under a cover of 40-60 becomes 0-40, and 60-100 is
      // appended.
      if (left && right) {
        if (pieces == kMaxPieces) continue;  // kept whole: more damage, never less
        from[pieces] = hideTo;
        to[pieces] = to[i];
        ++pieces;
        to[i] = hideFrom;
      } else if (left) {
        to[i] = hideFrom;
      } else if (right) {
        from[i] = hideTo;
      } else {
        // Wholly hidden: the last piece moves into this slot, and i steps back so that the moved
        // piece is tested too.
        from[i] = from[pieces - 1];
        to[i] = to[pieces - 1];
        --pieces;
        --i;
      }
    }
  }
  // addToStrip may join the pieces again when the hidden gap is narrower than kJoinGap.
  for (int i = 0; i < pieces; ++i) addToStrip(strip, {from[i], to[i], span.y0, span.y1});
}

const std::vector<PixelRect>& Damage::rects() const {
  // The list is rebuilt only after a change, so a returned reference shows new contents after
  // later damage and another call.
  if (!rectsStale_) return rects_;
  rectsStale_ = false;
  rects_.clear();
  if (full_) {
    rects_.push_back(screen_);
    return rects_;
  }
  // A span continues the rectangle above it when their columns agree and both meet at the strip
  // boundary; `open` holds the rectangles that reach the top of the current strip.
  open_.clear();
  int top = 0;
  for (const auto& strip : strips_) {
    const int bottom = top + kStripHeight;
    nextOpen_.clear();
    for (const Span& span : strip) {
      // An index equal to the list's size means no rectangle above fits. Columns 10-20 on rows 0-4
      // and again on rows 4-8 give one rectangle of rows 0-8.
      size_t index = rects_.size();
      if (span.y0 == top)
        for (size_t candidate : open_)
          if (rects_[candidate].x0 == span.x0 && rects_[candidate].x1 == span.x1) index = candidate;
      if (index == rects_.size())
        rects_.push_back({span.x0, span.y0, span.x1, span.y1});
      else
        rects_[index].y1 = span.y1;
      // Only a span that reaches the strip's bottom row can be continued by the next strip.
      if (span.y1 == bottom) nextOpen_.push_back(index);
    }
    std::swap(open_, nextOpen_);
    top = bottom;
  }
  return rects_;
}

bool Damage::touches(const PixelRect& raw) const {
  if (full_) return !raw.intersected(screen_).isEmpty();
  PixelRect rect = raw.intersected(screen_);
  if (rect.isEmpty()) return false;
  for (int top = rect.y0 - rect.y0 % kStripHeight; top < rect.y1; top += kStripHeight)
    for (const Span& span : strips_[static_cast<size_t>(top / kStripHeight)])
      if (rect.intersects({span.x0, span.y0, span.x1, span.y1})) return true;
  return false;
}

// One span per strip has to hold the whole width: spans of a strip are kept apart, so two of them
// can never cover an unbroken range together. An empty or off-screen rectangle counts as covered.
bool Damage::covers(const PixelRect& raw) const {
  if (full_) return true;
  PixelRect rect = raw.intersected(screen_);
  if (rect.isEmpty()) return true;
  for (int top = rect.y0 - rect.y0 % kStripHeight; top < rect.y1; top += kStripHeight) {
    const int y0 = std::max(rect.y0, top), y1 = std::min(rect.y1, top + kStripHeight);
    bool covered = false;
    for (const Span& span : strips_[static_cast<size_t>(top / kStripHeight)])
      if (span.x0 <= rect.x0 && span.x1 >= rect.x1 && span.y0 <= y0 && span.y1 >= y1) covered = true;
    if (!covered) return false;
  }
  return true;
}

void Damage::addBoxes(const DrawItem* before, const DrawItem* after, const PixelChanges* changes) {
  if (changes && changes->addChanged(before, after, *this)) return;
  if (before) add(before->box);
  if (after) add(after->box);
}

// Adds what one changed or new object changed, leaving out what unchanged pictures above it in both
// lists hide.
void Damage::addChangedItem(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                            size_t newIndex, const PixelChanges* changes) {
  const DrawItem& item = after[newIndex];
  const size_t oldIndex = oldOfNew_[newIndex];
  const DrawItem* old = oldIndex == SIZE_MAX ? nullptr : &before[oldIndex];
  const PixelRect reach = old ? old->box.united(item.box) : item.box;
  // A cover must lie above the object in both lists. If it was above only now, the old pixels were
  // visible before and still need redrawing. A new object has no old place to check.
  active_.clear();
  for (const Cover& cover : covers_)
    if (cover.newIndex > newIndex && (!old || cover.oldIndex > oldIndex) && cover.rect.intersects(reach))
      active_.push_back(&cover);
  addBoxes(old, &item, changes);
  // Left filled, it would make later add calls drop pixels that these covers do not hide.
  active_.clear();
}

void Damage::compare(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
                     const PixelChanges* changes) {
  previousIndex_.clear();
  for (size_t i = 0; i < before.size(); ++i) previousIndex_.emplace(before[i].object, i);
  oldMatched_.assign(before.size(), false);
  oldOfNew_.assign(after.size(), SIZE_MAX);
  matchedOld_.clear();
  matchedNew_.clear();
  changedNew_.clear();

  for (size_t n = 0; n < after.size(); ++n) {
    const DrawItem& item = after[n];
    auto found = previousIndex_.find(item.object);
    if (found == previousIndex_.end()) {
      changedNew_.push_back(n);
      continue;
    }
    const DrawItem& old = before[found->second];
    // Marked even if its look changed, so the loop over vanished objects at the end passes it by.
    oldMatched_[found->second] = true;
    oldOfNew_[n] = found->second;
    if (!old.looksLike(item)) {
      changedNew_.push_back(n);
      continue;
    }
    matchedOld_.push_back(found->second);
    matchedNew_.push_back(n);
  }

  // Unchanged objects keep their pixels only where their stacking is unchanged: the longest run
  // that kept its old order stays, the others changed places and are redrawn.
  const size_t count = matchedOld_.size();
  // Finds the longest increasing run of old indices. tails_ holds the smallest old index that ends
  // a run of each length, tailIndex_ its position, and links_ the run's previous member. For old
  // indices 1, 2, 3, 0 the run 1, 2, 3 stays and only the object brought to the front is redrawn.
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

  // Only objects that kept look and order can hide others. The list must be complete before
  // addChangedItem runs, since active_ points into it.
  covers_.clear();
  for (size_t k = 0; k < count; ++k) {
    const DrawItem& item = after[matchedNew_[k]];
    if (inOrder_[k] && item.hides && !item.straight.isEmpty() && (item.opaque || item.ink))
      covers_.push_back({item.straight, item.opaque ? nullptr : item.ink, matchedNew_[k], matchedOld_[k]});
  }
  for (size_t n : changedNew_) addChangedItem(before, after, n, changes);
  for (size_t i = 0; i < before.size(); ++i)
    if (!oldMatched_[i]) addBoxes(&before[i], nullptr, changes);
  for (size_t k = 0; k < count; ++k)
    if (!inOrder_[k]) {
      // Whole boxes, without asking PixelChanges: the object's own drawing is the same, only what
      // it overlaps has changed.
      add(before[matchedOld_[k]].box);
      add(after[matchedNew_[k]].box);
    }
}

}  // namespace engine
