/*
 * Covers the whole screen with a picture while a phone is upright. Each update discards the cover
 * that is up and, if one is still wanted, builds another from the engine's current area, so its
 * size follows the screen.
 */
#include "app/shell/turn_me_cover.h"

#include "engine/display/display.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/rect.h"

namespace flindle {

void TurnMeCover::update(const ScreenGeometry& geometry) {
  // A short side of 70 mm is under the 85 mm limit and counts as a phone; an unknown size, 0, does
  // not.
  const bool wanted = geometry.portrait && geometry.isPhone();
  if (cover_) {
    cover_->removeSelf();
    cover_ = nullptr;
    lifetime_.reset();
  }
  if (wanted) build();
}

void TurnMeCover::build() {
  engine::Display& display = engine_.display();
  const engine::ContentArea& area = engine_.area();
  cover_ = display.newGroup();
  cover_->name = "turnMe";
  auto sky = display.newRect(cover_.get(), area.screenOriginX + area.actualWidth / 2,
                             area.screenOriginY + area.actualHeight / 2, area.actualWidth, area.actualHeight);
  sky->tint = engine::Color::rgb255(207, 238, 252);
  auto picture = display.newImage(cover_.get(), "Images/UI/turnMe.png", 320, 320);
  picture->x = area.contentWidth / 2;
  picture->y = area.screenOriginY + area.actualHeight / 2;
  // Nothing beneath it answers a finger while it is up.
  sky->setTouchListener([](const engine::TouchEvent&) { return true; });
  // Whatever a screen brings to the front later still goes under it.
  engine_.frameListeners().add(
      [this](double) {
        const engine::Group* root = cover_ ? cover_->parent() : nullptr;
        // The last child is drawn frontmost, so the order changes only when something else has
        // taken that place.
        if (root && root->children().back() != cover_) cover_->toFront();
      },
      lifetime_);
}

}  // namespace flindle
