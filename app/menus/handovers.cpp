/*
 * Passes the menus' calls on to the objects of the App that carry them out: the game, the parental
 * gate, the promotion button and the two upfront offers. No such object is kept here; each is
 * fetched through app_ at the moment of use. Offers are built at once and opened by a timer, and
 * promotion links are read from the settings on every call.
 */
#include "app/menus/handovers.h"

#include <algorithm>

#include "app/game/matching_game.h"
#include "app/promo/promo_button.h"
#include "app/promo/promo_kit.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"

#include "app/menus/menu_tweens.h"
#include "app/menus/selection_screens.h"
#include "app/menus/title_screen.h"
#include "app/parents/parental_gate.h"
#include "app/shell/app.h"

namespace flindle {

void MenuHandOvers::log(const char* message) { app_.engine().diagnostics().log(message); }

void MenuHandOvers::gameStartAnim1() { app_.game().gameStart().gameStartAnim1(); }

void MenuHandOvers::closeGameScreen() { app_.game().gameStart().closeGameScreen(); }

void MenuHandOvers::openParentalGate() {
  // The video view would stay above the gate, so the promotion window's still picture takes its
  // place first.
  if (app_.screen.nextScene == "promoApp") app_.promoUpfrontScreen().stopVideo();
  app_.parentalGate().openParentalGate();
}

std::string MenuHandOvers::promoLink() const { return app_.promoButton().promoLink(); }

std::string MenuHandOvers::promoUpfrontLink() const { return app_.promoUpfrontScreen().promoUpfrontLink(); }

void MenuHandOvers::restorePromoVideo() {
  log("promotion video: back after the gate was left");
  app_.promoUpfrontScreen().restoreVideo();
}

void MenuHandOvers::closeRateUpfront() { app_.rateUpfrontScreen().closeRateUpfront(); }

void MenuHandOvers::closePromoUpfront() { app_.promoUpfrontScreen().closePromoUpfront(); }

void MenuHandOvers::showPromoUpfront() {
  app_.promoUpfrontScreen().initPromoUpfront();
  // The offer is fetched again when the timer fires, and the timer is given lifetime_ because its
  // callback holds this.
  app_.engine().timers().after(kUpfrontOpenMs, [this] { app_.promoUpfrontScreen().openPromoUpfront(); }, lifetime_);
}

void MenuHandOvers::showRateUpfront() {
  app_.rateUpfrontScreen().initRateUpfront();
  app_.engine().timers().after(kUpfrontOpenMs, [this] { app_.rateUpfrontScreen().openRateUpfront(); }, lifetime_);
}

void MenuHandOvers::slideInPromo() { app_.promoButton().slideInPromo(); }

void MenuHandOvers::slideOutPromo() { app_.promoButton().slideOutPromo(); }

std::string MenuHandOvers::promotionLink(const char* key) const {
  const std::optional<engine::Json>& settings = app_.promoKit().settings();
  // Settings that are absent or not an object count as an unknown key.
  if (!settings || !settings->is_object()) return {};
  auto links = settings->find("links");
  if (links == settings->end() || !links->is_object()) return {};
  auto link = links->find(key);
  // The type is tested before get, which needs a string, so a link stored as null or a number
  // gives an empty string just as a missing one does.
  return link != links->end() && link->is_string() ? link->get<std::string>() : std::string();
}

}  // namespace flindle
