/*
 * Keeps an ordered list that shares ownership of the children, while each child points back
 * through a raw parent_; insert and remove change both sides together. Bounds are recomputed from
 * the children on each call, and childOffset turns them into the shift used by localBounds and by
 * the children's localTransform.
 */
#include "engine/display/group.h"

#include <algorithm>

namespace engine {

void Group::insert(const std::shared_ptr<DisplayObject>& child) { insert(children_.size(), child); }

void Group::insert(size_t index, const std::shared_ptr<DisplayObject>& child) {
  if (!child || child.get() == this || child->isRemoved()) return;
  // The argument may refer to the old parent's own list element, which remove erases.
  std::shared_ptr<DisplayObject> keep = child;
  if (keep->parent_) keep->parent_->remove(keep.get());
  // Clamped after the removal, which may have shortened this same list: inserting A at 3 in [A, B,
  // C] becomes index 2 and gives [B, C, A].
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Group::moveToFront(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::rotate(it, it + 1, children_.end());
}

void Group::moveToBack(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::rotate(children_.begin(), it, it + 1);
}

Bounds Group::childrenBounds() const {
  Bounds bounds;
  for (const auto& child : children_) {
    // Composed here because localTransform would ask for childOffset, which calls back into this
    // method without end.
    Affine own = Affine::compose(child->x, child->y, child->rotation, child->xScale, child->yScale);
    bounds.include(transformBounds(child->localBounds(), own));
  }
  return bounds;
}

Point Group::childOffset() const {
  if (!anchorChildren) return {0, 0};
  Bounds bounds = childrenBounds();
  if (bounds.empty) return {0, 0};
  // Children spanning x 10 to 30 with anchorX 0.5 give -20, moving their middle to 0.
  return {-(bounds.xMin + anchorX * bounds.width()), -(bounds.yMin + anchorY * bounds.height())};
}

bool Group::receivesTouches() const {
  if (!DisplayObject::receivesTouches()) return false;
  if (!touchesWhileAChildShows) return true;
  for (const auto& child : children_)
    if (child->isVisible && !child->isRemoved() && child->alpha > 0) return true;
  return false;
}

Bounds Group::localBounds() const {
  Bounds bounds = childrenBounds();
  if (bounds.empty || !anchorChildren) return bounds;
  Point offset = childOffset();
  bounds.xMin += offset.x;
  bounds.xMax += offset.x;
  bounds.yMin += offset.y;
  bounds.yMax += offset.y;
  return bounds;
}

void Group::onRemoved() {
  // Children end with their group; copy since removal edits nothing here but keeps order safe.
  auto children = children_;
  // Children are ended in place and stay listed with their parent_ set.
  for (auto& child : children) child->onRemoved();
  DisplayObject::onRemoved();
}

}  // namespace engine
