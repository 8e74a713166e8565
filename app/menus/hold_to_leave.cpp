/*
 * Makes the back button need a full hold before it leaves a game. A touch starts a ring of timed
 * dots and one timer that runs the leave callback; letting go early cancels them and shakes the
 * button. The dots and timers share one life, ended by endRing, and a ring that holds dots is what
 * counts as holding.
 */
#include "app/menus/hold_to_leave.h"

#include <cmath>
#include <numbers>

#include "app/menus/menu_services.h"

namespace flindle {

namespace {
constexpr float kRingRadius = 40, kDotSize = 10;
constexpr double kWiggleMs = 90;
}  // namespace

bool HoldToLeave::applies() const { return app_.savedData.isOn(kField) && app_.director.isUp(Screen::Game); }

bool HoldToLeave::touch(const engine::TouchEvent& touch, std::function<void()> leave) {
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      begin(std::move(leave));
      app_.engine().input().setFocus(app_.chrome.backButton);
      return true;
    // Movement changes nothing, so a finger that slides a little does not break the hold.
    case engine::TouchPhase::Moved: return true;
    // After a full hold the ring is already empty, so the release that follows causes no wiggle.
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // Let go before the ring was full: the button only wiggles.
      if (isHolding()) {
        endRing();
        wiggle();
      }
      return true;
  }
  return true;
}

void HoldToLeave::begin(std::function<void()> leave) {
  endRing();
  const engine::ImageRef& back = app_.chrome.backButton;
  // Without a back button no ring is made and leave never runs.
  if (!back) return;
  engine::Engine& engine = app_.engine();
  // Dots light one after another clockwise from the top, the last as the hold is done.
  for (int i = 0; i < kRingDots; ++i) {
    // With 16 dots, dot 0 sits at the top and lights at 0 ms; dot 4 is at 90 degrees, 40 to the
    // right, and lights at 200 ms; dot 15 lights at 750 ms.
    const double angle = 2 * std::numbers::pi * i / kRingDots;
    engine::ImageRef dot = engine.display().newImage(nullptr, "Images/UI/holdRingDot.png", kDotSize, kDotSize);
    dot->x = back->x + kRingRadius * static_cast<float>(std::sin(angle));
    dot->y = back->y - kRingRadius * static_cast<float>(std::cos(angle));
    dot->alpha = 0;
    ring_.push_back(dot);
    engine.timers().after(
        kHoldMs * i / kRingDots, [dot] { dot->alpha = 1; }, lifetime_);
  }
  engine.timers().after(
      kHoldMs,
      [this, leave = std::move(leave)] {
        endRing();
        if (leave) leave();
      },
      lifetime_);
}

void HoldToLeave::endRing() {
  // Cancels the pending timers, the leave included, so that no removed dot is lit later and a
  // short touch cannot leave the game.
  lifetime_.reset();
  for (const engine::ImageRef& dot : ring_) dot->removeSelf();
  ring_.clear();
}

void HoldToLeave::wiggle() {
  const engine::ImageRef& back = app_.chrome.backButton;
  if (!back) return;
  engine::Tweens& tweens = app_.engine().tweens();
  back->rotation = 0;
  // A quick shake: no, not like that.
  const float angles[] = {-12, 10, -6, 0};
  // The four turns start at 0, 90, 180 and 270 ms, and the last brings the button back to 0
  // degrees at 360 ms.
  for (int i = 0; i < 4; ++i)
    tweens.to(back, {{engine::Property::Rotation, angles[i]}}, {.time = kWiggleMs, .delay = kWiggleMs * i});
}

}  // namespace flindle
