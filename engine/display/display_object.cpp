/*
 * Gives nodes of the display tree their transforms, visibility, removal and touch delivery.
 * Questions about the tree are answered by walking the parent links upward on each call, with no
 * cached result, so a changed field shows in the next answer. Removal goes downward: the node
 * leaves its parent, then onRemoved ends it and, for a group, its children.
 */
#include "engine/display/display_object.h"

#include "engine/display/group.h"

namespace engine {

float DisplayObject::get(Property property) const {
  switch (property) {
    case Property::X: return x;
    case Property::Y: return y;
    case Property::Width: return width();
    case Property::Height: return height();
    case Property::XScale: return xScale;
    case Property::YScale: return yScale;
    case Property::Rotation: return rotation;
    case Property::Alpha: return alpha;
  }
  return 0;
}

void DisplayObject::set(Property property, float value) {
  switch (property) {
    case Property::X: x = value; break;
    case Property::Y: y = value; break;
    // Sizes go through the virtual setters, which a Group ignores because its size comes from its
    // children.
    case Property::Width: setWidth(value); break;
    case Property::Height: setHeight(value); break;
    case Property::XScale: xScale = value; break;
    case Property::YScale: yScale = value; break;
    case Property::Rotation: rotation = value; break;
    // Clamped to 0..1, so a tween overshooting to 1.2 stores 1; assigning the field directly skips
    // this.
    case Property::Alpha: alpha = value < 0 ? 0 : (value > 1 ? 1 : value); break;
  }
}

void DisplayObject::removeSelf() {
  // Past this check the object must be owned by a shared_ptr, or shared_from_this throws.
  if (removed_ || isRoot_) return;
  // Keep ourselves alive while the parent lets go of its reference.
  auto keep = shared_from_this();
  if (parent_) parent_->remove(this);
  onRemoved();
}

void DisplayObject::onRemoved() {
  // Nothing here clears this flag again, and Group::insert refuses an object that has it.
  removed_ = true;
  touchListener_ = nullptr;
  lifetime_.reset();
}

void DisplayObject::toFront() {
  if (parent_) parent_->moveToFront(this);
}

void DisplayObject::toBack() {
  if (parent_) parent_->moveToBack(this);
}

Affine DisplayObject::localTransform() const {
  Affine own = Affine::compose(x, y, rotation, xScale, yScale);
  if (parent_ && parent_->anchorChildren) {
    Point offset = parent_->childOffset();
    return Affine::translation(offset.x, offset.y) * own;
  }
  return own;
}

Affine DisplayObject::localToContentTransform() const {
  Affine result = localTransform();
  // Each parent multiplies from the left, because a * b applies b first.
  for (const DisplayObject* node = parent_; node; node = node->parent_) result = node->localTransform() * result;
  return result;
}

bool DisplayObject::isShownInTree() const {
  const DisplayObject* node = this;
  for (; node; node = node->parent_) {
    if (!node->isVisible || node->removed_) return false;
    if (node->isRoot_) return true;
  }
  // The walk ran out of parents without meeting a root, so the tree is detached from the stage.
  return false;
}

float DisplayObject::alphaInTree() const {
  float result = 1;
  for (const DisplayObject* node = this; node; node = node->parent_) result *= node->alpha;
  return result;
}

bool DisplayObject::receivesTouches() const { return isShownInTree() && (alphaInTree() > 0 || isHitTestable); }

Bounds DisplayObject::localBounds() const {
  Bounds bounds;
  float w = width(), h = height();
  // Width 100 with anchorX 0.5 spans -50 to 50; with anchorX 0 it spans 0 to 100.
  bounds.include(Point{-anchorX * w, -anchorY * h});
  bounds.include(Point{(1 - anchorX) * w, (1 - anchorY) * h});
  return bounds;
}

Bounds DisplayObject::contentBounds() const { return transformBounds(localBounds(), localToContentTransform()); }

Point DisplayObject::contentCenter() const {
  Bounds local = localBounds();
  if (local.empty) return localToContent({0, 0});
  return localToContent(local.center());
}

bool DisplayObject::deliverTouch(const TouchEvent& event) {
  if (!touchListener_ || removed_) return false;
  // A listener may remove its own object; hold the function while it runs.
  TouchListener listener = touchListener_;
  TouchEvent copy = event;
  copy.target = this;
  // No member is read after this call, since the listener may have released the last reference to
  // the object.
  return listener(copy);
}

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "";
}

// Matches exactly the names touchPhaseName gives; on other text it returns false and leaves phase
// unchanged.
bool parseTouchPhase(const std::string& text, TouchPhase& phase) {
  if (text == "began")
    phase = TouchPhase::Began;
  else if (text == "moved")
    phase = TouchPhase::Moved;
  else if (text == "ended")
    phase = TouchPhase::Ended;
  else if (text == "cancelled")
    phase = TouchPhase::Cancelled;
  else
    return false;
  return true;
}

}  // namespace engine
