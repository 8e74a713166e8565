#pragma once
// Which full-screen offer, if any, greets the first title entry of a launch, and how the saved
// promotion schedule moves on when the promotion offer is shown.
#include <optional>
#include <string>

#include "app/shell/saved_data.h"

namespace flindle {

class MenuServices;

enum class UpfrontScreen { None, Promo, Rate };

struct UpfrontFacts {
  bool promoUpfront = false;  // the edition offers the promotion upfront
  bool promoEnabled = true;  // the edition runs promotion at all
  bool appStart = true;      // first title entry of this launch
  bool enablePromo = false;  // the parents' promotion switch
  bool remoteDriven = false;
  double appOpenNum = 0;  // this launch's number, already counted
  PromoUpfront showPromoUpfront;
  bool showRateUpfront = false;
  int showPromoOnStart = 5;
  int showRateOnStart = 5;
};

// The launch's part in the schedule, which start-up sets: whether the title is yet to have its first
// entry of this launch (the only one an offer may greet), and each offer's period in launches.
struct LaunchOffers {
  bool appStart = false;
  int showRateOnStart = 0;
  int showPromoOnStart = 0;
};

struct UpfrontDecision {
  UpfrontScreen screen = UpfrontScreen::None;
  // The promotion schedule to store when the promotion offer is shown and it changes.
  std::optional<PromoUpfront> nextPromoUpfront;
};

UpfrontDecision decideUpfront(const UpfrontFacts& facts);

// Reads the facts from the app, marks the rating offer as possible on first sight, and when the
// promotion offer is due stores its new schedule and saves the record before it opens.
UpfrontScreen makeUpfrontDecision(MenuServices& app, const LaunchOffers& launch);

}  // namespace flindle
