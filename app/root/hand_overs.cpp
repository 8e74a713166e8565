/*
 * Passes requests from the menus on to the game, the promotion windows, the parental gate and the
 * remote's cursors. Each call looks its subsystem up through the App, so this object can be built
 * before those subsystems exist. Where a request takes more than a plain forward, as with the gate
 * and the upfront windows, the order of the steps is kept here.
 */
#include "app/root/hand_overs.h"

#include <algorithm>

#include "app/game/matching_game.h"
#include "app/promo/promo_button.h"
#include "app/promo/promo_kit.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"

#include "app/parents/parental_gate.h"
#include "app/remote/remote.h"
#include "app/root/app.h"

namespace flindle {

void AppHandOvers::log(const char* message) { app_.engine().diagnostics().log(message); }

void AppHandOvers::showInstruction() { app_.game().gameStart().showInstruction(); }

void AppHandOvers::closeGameScreen() { app_.game().gameStart().closeGameScreen(); }

void AppHandOvers::stopCountTime() {
  // The hook may be unset, and then there is nothing to stop.
  if (app_.game().stopCountTime) app_.game().stopCountTime();
}

void AppHandOvers::openParentalGate(GateDestination towards) {
  // The video view would stay above the gate, so the promotion window's still picture takes its
  // place first.
  if (towards == GateDestination::PromoApp) app_.promoUpfrontScreen().stopVideo();
  app_.parentalGate().openParentalGate(towards);
}

std::string AppHandOvers::promoLink() const { return app_.promoButton().promoLink(); }

std::string AppHandOvers::promoUpfrontLink() const { return app_.promoUpfrontScreen().promoUpfrontLink(); }

void AppHandOvers::restorePromoVideo() {
  log("promotion video: back after the gate was left");
  app_.promoUpfrontScreen().restoreVideo();
}

void AppHandOvers::closeRateUpfront() { app_.rateUpfrontScreen().closeRateUpfront(); }

void AppHandOvers::closePromoUpfront() { app_.promoUpfrontScreen().closePromoUpfront(); }

// Prepares the window at once and opens it kUpfrontOpenMs later. The timer is tied to lifetime_,
// so it does not fire on a destroyed object.
void AppHandOvers::showPromoUpfront() {
  app_.promoUpfrontScreen().initPromoUpfront();
  app_.engine().timers().after(
      kUpfrontOpenMs, [this] { app_.promoUpfrontScreen().openPromoUpfront(); }, lifetime_);
}

void AppHandOvers::showRateUpfront() {
  app_.rateUpfrontScreen().initRateUpfront();
  app_.engine().timers().after(
      kUpfrontOpenMs, [this] { app_.rateUpfrontScreen().openRateUpfront(); }, lifetime_);
}

void AppHandOvers::slideInPromo() { app_.promoButton().slideInPromo(); }

void AppHandOvers::slideOutPromo() { app_.promoButton().slideOutPromo(); }

// Gives an empty string whenever the link cannot be read: settings not there yet, no "links"
// object, key absent, or a value that is not text. With links {"a": "x", "b": 5}, "a" gives "x"
// and "b" gives an empty string.
std::string AppHandOvers::promotionLink(const char* key) const {
  const std::optional<engine::Json>& settings = app_.promoKit().settings();
  if (!settings || !settings->is_object()) return {};
  auto links = settings->find("links");
  if (links == settings->end() || !links->is_object()) return {};
  auto link = links->find(key);
  return link != links->end() && link->is_string() ? link->get<std::string>() : std::string();
}

void AppHandOvers::installSelectRoute() { app_.remote().menuCursors().selectRoute().install(); }

void AppHandOvers::removeSelectRoute() { app_.remote().menuCursors().selectRoute().remove(); }

void AppHandOvers::installMenuRoute() { app_.remote().menuCursors().menuRoute().install(); }

void AppHandOvers::removeMenuRoute() { app_.remote().menuCursors().menuRoute().remove(); }

// One call is enough, since each fade starts the next until a step begins on a screen other than
// Match or Mode.
void AppHandOvers::pulseBigCursor() { app_.remote().menuCursors().fadeOutCursor(); }

// This chain checks no screen; by itself it ends only when the small cursor's reference is empty.
void AppHandOvers::pulseSmallCursor() { app_.remote().menuCursors().fadeOutCursorSelect(); }

}  // namespace flindle
