/*
 * Decides which touches on an offer open the parental gate and which leave the offer. Window,
 * close button and surround are tried in that order, and a touch on one of them is reported as
 * taken even when its conditions refuse it. Window and close presses record their frame and
 * position, which the surround branch checks before leaving.
 */
#include "app/promo/upfront_touches.h"

#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_audio.h"
#include "app/menus/upfront_areas.h"
#include "app/parents/parental_gate.h"
#include "app/promo/close_button.h"
#include "app/promo/promo_services.h"

namespace flindle {

bool UpfrontTouches::press(const ButtonEvent& e) {
  const ScreenGeometry& g = app_.geometry;
  MenuAudio audio(app_);
  if (e.touched(window_)) {
    if (e.id == kWindowId && e.position && inUpfrontWindowArea(e.position->x, e.position->y, g.halfW, g.halfH) &&
        gateHidden()) {
      rememberWindowPress(e);
      audio.click(MenuAudio::kUpfrontClickChannel);
      app_.menuHandOvers().openParentalGate(towards_);
    }
    return true;
  }
  if (e.touched(kCloseOfferName)) {
    if (gateHidden()) {
      // Without this mark the same touch, reaching the surround as well, could run leave() a
      // second time.
      rememberWindowPress(e);
      leave();
    }
    return true;
  }
  if (e.touched(surround_)) {
    if (e.position && inUpfrontExitArea(e.position->x, e.position->y, g.halfW, g.halfH) && gateHidden() &&
        !isWindowPress(e)) {
      leave();
    }
    return true;
  }
  return false;
}

void UpfrontTouches::leave() {
  app_.director.closeInput();
  MenuAudio(app_).click(MenuAudio::kUpfrontClickChannel);
  close_();
}

bool UpfrontTouches::gateHidden() const { return app_.parentalGate().isHidden(); }

void UpfrontTouches::rememberWindowPress(const ButtonEvent& event) {
  windowPressFrame_ = app_.engine().frameCount();
  windowPressAt_ = event.position.value_or(engine::Point{});
}

bool UpfrontTouches::isWindowPress(const ButtonEvent& event) const {
  // Frame and position must both match: a press at (10, 20) in frame 50 blocks only a surround
  // touch at (10, 20) in that frame.
  if (!event.position || windowPressFrame_ != app_.engine().frameCount()) return false;
  return event.position->x == windowPressAt_.x && event.position->y == windowPressAt_.y;
}

}  // namespace flindle
