#pragma once
// On a phone held upright the game would be a strip between bands: a friendly picture of the
// phone being turned covers the screen instead, and takes every touch, until it is turned back.
#include "app/shell/screen_geometry.h"
#include "engine/base/lifetime.h"
#include "engine/core/engine.h"
#include "engine/display/group.h"

namespace flindle {

class TurnMeCover {
 public:
  explicit TurnMeCover(engine::Engine& engine) : engine_(engine) {}
  TurnMeCover(const TurnMeCover&) = delete;
  TurnMeCover& operator=(const TurnMeCover&) = delete;

  // Shows the cover for an upright phone and takes it away for anything else.
  void update(const ScreenGeometry& geometry);
  bool isShowing() const { return cover_ != nullptr; }

 private:
  void build();

  engine::Engine& engine_;
  engine::GroupRef cover_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
