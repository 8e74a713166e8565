#pragma once
// A frame's damage: the screen rectangles whose pixels differ from the frame before, found by
// comparing the two frames' draw lists. What appeared, disappeared, moved, changed its look or
// changed its place in the drawing order damages its old and its new box. Boxes are merged into a
// few rectangles; when they cover most of the screen the whole screen is redrawn instead.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/display/draw_item.h"

namespace engine {

class Damage {
 public:
  static constexpr size_t kMaxRects = 8;
  // Above this share of the screen one full redraw is cheaper than many clipped passes.
  static constexpr double kFullShare = 0.6;

  void setScreen(int width, int height);
  void clear() { rects_.clear(); }
  void addAll();
  void add(const PixelRect& rect);
  // Adds what differs between the previous frame's list and this one's.
  void compare(const std::vector<DrawItem>& before, const std::vector<DrawItem>& after);

  const std::vector<PixelRect>& rects() const { return rects_; }
  bool isEmpty() const { return rects_.empty(); }
  bool isFull() const { return rects_.size() == 1 && rects_[0] == screen_; }
  std::int64_t area() const;
  const PixelRect& screen() const { return screen_; }

 private:
  void mergeOverlapping();
  void mergeClosestPair();
  PixelRect screen_;
  std::vector<PixelRect> rects_;
  // Kept between frames so that comparing allocates only when the lists grow.
  std::unordered_map<const void*, size_t> previousIndex_;
  std::vector<size_t> matchedOld_, matchedNew_, tails_, tailIndex_, links_;
  std::vector<bool> oldMatched_, inOrder_;
};

}  // namespace engine
