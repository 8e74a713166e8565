#pragma once
// A group of display objects drawn in order (last on top). With anchorChildren the group's
// position is the anchor point of its children's bounds, as for a single picture.
#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(ObjectKind::Group) {}

  bool anchorChildren = false;
  // With a listener of its own the group takes touches on the whole of its children's bounds, gaps
  // included; with this set, only while one of its children is seen (a button of several pictures
  // that fade in and out on their own).
  bool touchesWhileAChildShows = false;

  // Adds on top (or at index), taking the object out of any group it was in.
  void insert(const std::shared_ptr<DisplayObject>& child);
  void insert(size_t index, const std::shared_ptr<DisplayObject>& child);
  void remove(DisplayObject* child);  // detach without ending the child's lifetime
  size_t numChildren() const { return children_.size(); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  std::shared_ptr<DisplayObject> child(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  void moveToFront(DisplayObject* child);
  void moveToBack(DisplayObject* child);

  // Bounds of the children in this group's coordinates before the anchor offset.
  Bounds childrenBounds() const;
  // Offset applied to children so that the anchor point of their bounds sits at the group's origin.
  Point childOffset() const;

  float width() const override { return childrenBounds().width(); }
  float height() const override { return childrenBounds().height(); }
  void setWidth(float) override {}
  void setHeight(float) override {}
  Bounds localBounds() const override;
  bool receivesTouches() const override;

 protected:
  void onRemoved() override;

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

using GroupRef = std::shared_ptr<Group>;

}  // namespace engine
