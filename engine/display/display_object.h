#pragma once
// A node of the display list: position, scale, rotation and alpha relative to its parent group,
// the app's `name` and `id`, and an optional touch listener.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/display/touch_event.h"

namespace engine {

class Group;

enum class ObjectKind { Group, Image, Text, Rect };

// Properties a tween can drive.
enum class Property { X, Y, Width, Height, XScale, YScale, Rotation, Alpha };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  using TouchListener = std::function<bool(const TouchEvent&)>;

  explicit DisplayObject(ObjectKind kind) : kind_(kind) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  ObjectKind kind() const { return kind_; }

  // Fields the game sets directly, like properties of a scene node.
  std::string name;
  int id = 0;
  float x = 0, y = 0;
  float xScale = 1, yScale = 1;
  float rotation = 0;  // degrees, clockwise
  float alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;            // receive touches even at alpha 0
  float anchorX = 0.5f, anchorY = 0.5f;  // 0.5 = the object's centre sits at (x, y)
  Color tint;                            // fill colour of texts and rects, multiplier of images
  bool mirrored = false;                 // left-right mirror of the drawn picture

  // Unscaled size in the parent's units. Groups report their children's bounds.
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  virtual void setWidth(float w) { width_ = w; }
  virtual void setHeight(float h) { height_ = h; }

  float get(Property property) const;
  void set(Property property, float value);

  Group* parent() const { return parent_; }
  bool isRemoved() const { return removed_; }
  // Detaches from the parent and ends everything this object and its children own: tweens, timers
  // and listeners registered with their lifetime, and their touch listeners. Idempotent.
  void removeSelf();
  void toFront();
  void toBack();

  // Object-local transform (from the object's own coordinates, origin at its anchor point).
  Affine localTransform() const;
  Affine localToContentTransform() const;
  Point localToContent(Point local) const { return localToContentTransform().apply(local); }
  Point contentToLocal(Point content) const { return localToContentTransform().inverse().apply(content); }
  // Visible in the tree: this and every ancestor visible, and attached to a stage root.
  bool isShownInTree() const;
  float alphaInTree() const;
  // Shown in the tree and seen (alpha above 0) or hit-testable: whether a touch listener of it hears.
  virtual bool receivesTouches() const;
  // The object's rectangle in its own coordinates: from -anchor*size to (1-anchor)*size.
  virtual Bounds localBounds() const;
  Bounds contentBounds() const;
  Point contentCenter() const;

  void setTouchListener(TouchListener listener) { touchListener_ = std::move(listener); }
  bool hasTouchListener() const { return static_cast<bool>(touchListener_); }
  bool deliverTouch(const TouchEvent& event);

  // Callbacks registered with this token die with the object.
  Owner owner() const { return Owner(lifetime_.token()); }

 protected:
  virtual void onRemoved();
  float width_ = 0, height_ = 0;

 private:
  friend class Group;
  ObjectKind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  bool isRoot_ = false;
  TouchListener touchListener_;
  Lifetime lifetime_;

 public:
  void markAsRoot() { isRoot_ = true; }
  bool isRoot() const { return isRoot_; }
};

using ObjectRef = std::shared_ptr<DisplayObject>;

}  // namespace engine
