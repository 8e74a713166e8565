#pragma once
// A frame's damage: the screen pixels that differ from the frame before, found by comparing the two
// frames' draw lists. What appeared, disappeared, moved, changed its look or changed its place in
// the drawing order damages its old and its new box, or, where the backend can tell, only the
// pixels of it that changed. What changes under the opaque pixels of an unchanged picture above it,
// in both frames' order, does not show and is left out. Damage is held per strip of rows as spans,
// so it follows a turned object's outline instead of its box; when it covers most of the screen
// the whole screen is redrawn instead.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/display/draw_item.h"

namespace engine {

class Damage;

// The backend's finer answer to "which pixels did this object's own drawing change".
class PixelChanges {
 public:
  virtual ~PixelChanges() = default;
  // Adds to `damage` the pixels where `before` and `after` (either may be null: appeared, gone)
  // draw differently; false when it cannot tell, and both boxes are added instead.
  virtual bool addChanged(const DrawItem* before, const DrawItem* after, Damage& damage) const = 0;
};

class Damage {
 public:
  // Rows are grouped in strips this tall; a span's rows within its strip are kept exactly.
  static constexpr int kStripHeight = 4;
  // Spans of one strip closer than this are redrawn as one: a clipped pass costs about as much
  // as blending that many pixels across the strip.
  static constexpr int kJoinGap = 16;
  // Above this share of the screen one full redraw is cheaper than many clipped passes.
  static constexpr double kFullShare = 0.6;

  void setScreen(int width, int height);
  void clear();
  void addAll();
  void add(const PixelRect& rect);
  // Adds what differs between the previous frame's list and this one's.
  void compare(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after,
               const PixelChanges* changes = nullptr);

  // Disjoint rectangles covering the damage, spans of neighbouring strips joined where they line up.
  const std::vector<PixelRect>& rects() const;
  bool isEmpty() const { return !full_ && area_ == 0; }
  bool isFull() const { return full_; }
  std::int64_t area() const { return full_ ? screen_.area() : area_; }
  const PixelRect& screen() const { return screen_; }
  bool touches(const PixelRect& rect) const;
  bool covers(const PixelRect& rect) const;

 private:
  struct Span {
    int x0, x1, y0, y1;
  };
  // An unchanged picture that hides what lies below its opaque pixels, at its places in both lists.
  struct Cover {
    PixelRect rect;
    const InkRows* rows;  // null: all of rect is opaque
    size_t newIndex, oldIndex;
  };
  void addToStrip(size_t strip, Span span);
  void addUncovered(size_t strip, Span span);
  void addBoxes(const DrawItem* before, const DrawItem* after, const PixelChanges* changes);
  void addChangedItem(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after, size_t newIndex,
                      const PixelChanges* changes);

  PixelRect screen_;
  bool full_ = false;
  std::int64_t area_ = 0;
  std::vector<std::vector<Span>> strips_;  // per strip, ordered by x and at least kJoinGap apart
  mutable std::vector<PixelRect> rects_;
  mutable bool rectsStale_ = false;
  mutable std::vector<size_t> open_, nextOpen_;
  // Kept between frames so that comparing allocates only when the lists grow.
  std::unordered_map<const void*, size_t> previousIndex_;
  std::vector<size_t> matchedOld_, matchedNew_, tails_, tailIndex_, links_, oldOfNew_, changedNew_;
  std::vector<bool> oldMatched_, inOrder_;
  std::vector<Cover> covers_;
  std::vector<const Cover*> active_;  // those above the object being added
};

}  // namespace engine
