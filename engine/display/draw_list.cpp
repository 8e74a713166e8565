/*
 * Flattens the stage depth first, handing transform and alpha down so that no entry needs a walk
 * back up its parents.
 */
#include "engine/display/draw_list.h"

#include "engine/display/group.h"

namespace engine {

void DrawList::build(const Group& root, const Group& overlay) {
  entries_.clear();
  const Affine identity;
  add(root, identity, 1.0f);
  add(overlay, identity, 1.0f);
}

void DrawList::add(const DisplayObject& object, const Affine& parentTransform, float parentAlpha) {
  if (!object.isVisible) return;
  const float alpha = parentAlpha * object.alpha;
  // Alpha multiplies downward: 0.5 inside 0.5 gives 0.25, and 0 drops the whole subtree.
  if (alpha <= 0) return;
  const Affine transform = parentTransform * object.localTransform();
  if (object.kind() != ObjectKind::Group) {
    entries_.push_back({&object, transform, alpha});
    return;
  }
  for (const auto& child : static_cast<const Group&>(object).children()) add(*child, transform, alpha);
}

}  // namespace engine
