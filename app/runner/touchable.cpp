/*
 * Searches the display tree by name for the object a tap should aim at, the overlay before the
 * root, depth first and from front to back.
 */
#include "app/runner/touchable.h"

namespace flindle {
namespace {

bool takesTouches(const engine::DisplayObject& object) {
  return object.hasTouchListener() && object.receivesTouches();
}

std::shared_ptr<engine::DisplayObject> findTopmost(const engine::Group& group, const std::string& name) {
  const auto& children = group.children();
  // Backwards, because later children lie on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& child = *it;
    // Skipping a hidden group skips everything inside it.
    if (!child->isVisible) continue;
    if (child->kind() == engine::ObjectKind::Group)
      if (auto found = findTopmost(static_cast<const engine::Group&>(*child), name)) return found;
    // Tested after the group's own children, so they win over it.
    if (child->name == name && takesTouches(*child)) return child;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::DisplayObject> findTouchable(const engine::Display& display, const std::string& name) {
  if (auto found = findTopmost(*display.overlayRef(), name)) return found;
  return findTopmost(*display.rootRef(), name);
}

}  // namespace flindle
