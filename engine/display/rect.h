#pragma once
// A filled rectangle in the tint colour.
#include "engine/display/display_object.h"

namespace engine {

class Rect : public DisplayObject {
 public:
  Rect(float width, float height) : DisplayObject(ObjectKind::Rect) {
    width_ = width;
    height_ = height;
  }
};

using RectRef = std::shared_ptr<Rect>;

}  // namespace engine
