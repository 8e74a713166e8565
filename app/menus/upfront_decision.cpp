/*
 * Picks the offer for a launch in two halves. makeUpfrontDecision gathers the saved record, the
 * edition and the launch into UpfrontFacts; decideUpfront judges them without touching the app.
 * The promotion is tried first, so the rating offer gets a turn only when no promotion is due. The
 * first half then stores the schedule if it moved on and returns just the screen.
 */
#include "app/menus/upfront_decision.h"

#include <cmath>

#include "app/menus/menu_services.h"

namespace flindle {
namespace {

// A period of zero or less matches nothing, while the value 0 is a multiple of every positive
// period.
bool isMultipleOf(double value, int period) { return period > 0 && std::fmod(value, period) == 0; }

}  // namespace

UpfrontDecision decideUpfront(const UpfrontFacts& f) {
  UpfrontDecision decision;
  if (f.promoUpfront && f.promoEnabled && f.appStart && f.enablePromo && !f.remoteDriven) {
    const PromoUpfront& p = f.showPromoUpfront;
    switch (p.kind) {
      case PromoUpfront::Kind::Unset:
        decision.screen = UpfrontScreen::Promo;
        // First shown on launch 3, the offer is set for launch 4. Shown there, it turns periodic:
        // with a period of 5 it comes on launches 8 and 13, since 8 + 2 = 10.
        decision.nextPromoUpfront = PromoUpfront{PromoUpfront::Kind::AtLaunch, f.appOpenNum + 1};
        return decision;
      case PromoUpfront::Kind::AtLaunch:
        if (f.appOpenNum >= p.launch) {
          decision.screen = UpfrontScreen::Promo;
          decision.nextPromoUpfront = PromoUpfront{PromoUpfront::Kind::EveryFifthLaunch, 0};
          return decision;
        }
        break;
      case PromoUpfront::Kind::EveryFifthLaunch:
        if (isMultipleOf(f.appOpenNum + 2, f.showPromoOnStart)) {
          decision.screen = UpfrontScreen::Promo;
          return decision;
        }
        break;
      case PromoUpfront::Kind::Never: break;
    }
  }
  // With a period of 5 the rating falls on launches 5 and 10, clear of the promotion's 8 and 13.
  if (isMultipleOf(f.appOpenNum, f.showRateOnStart) && f.appStart && f.showRateUpfront && !f.remoteDriven &&
      f.promoEnabled)
    decision.screen = UpfrontScreen::Rate;
  return decision;
}

UpfrontScreen makeUpfrontDecision(MenuServices& app, const LaunchOffers& launch) {
  SavedData& saved = app.savedData;
  if (!saved.has("showRateUpfront")) saved.setBool("showRateUpfront", true);  // written with the next save

  UpfrontFacts facts;
  facts.promoUpfront = app.version.can.promoUpfront;
  facts.promoEnabled = app.version.runsPromotion();
  facts.appStart = launch.appStart;
  facts.enablePromo = saved.isOn("enablePromo");
  facts.remoteDriven = app.isRemoteDriven();
  facts.appOpenNum = saved.number("appOpenNum");
  facts.showPromoUpfront = saved.promoUpfront();
  facts.showRateUpfront = saved.isOn("showRateUpfront");
  facts.showPromoOnStart = launch.showPromoOnStart;
  facts.showRateOnStart = launch.showRateOnStart;

  UpfrontDecision decision = decideUpfront(facts);
  if (decision.screen == UpfrontScreen::Promo) {
    if (decision.nextPromoUpfront) {
      // One saved field holds both forms: a launch number, or true for the periodic schedule.
      const PromoUpfront& next = *decision.nextPromoUpfront;
      if (next.kind == PromoUpfront::Kind::AtLaunch)
        saved.setNumber("showPromoUpfront", next.launch);
      else
        saved.setBool("showPromoUpfront", next.kind == PromoUpfront::Kind::EveryFifthLaunch);
    }
    saved.save();
  }
  return decision.screen;
}

}  // namespace flindle
