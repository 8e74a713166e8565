#pragma once
// A frame's display list flattened in drawing order: each shown image, text and rectangle of the
// root, then of the overlay, with its transform to content units and its alpha in the tree.
// Groups are walked, not listed; a hidden or fully faded object is left out with all it holds.
// The engine builds it; a renderer only consumes it, making its own pictures and pixels of each
// entry, so every renderer draws the same objects in the same order.
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

class DisplayObject;
class Group;

struct DrawEntry {
  const DisplayObject* object = nullptr;  // an image, text or rectangle
  Affine transform;                       // from the object's own units to content units
  float alpha = 1;                        // its alpha times every ancestor's, above 0
};

class DrawList {
 public:
  // Lists the stage anew, reusing the memory of the list before.
  void build(const Group& root, const Group& overlay);
  const std::vector<DrawEntry>& entries() const { return entries_; }

 private:
  void add(const DisplayObject& object, const Affine& parentTransform, float parentAlpha);

  std::vector<DrawEntry> entries_;
};

}  // namespace engine
