#pragma once
// The points where the menus hand over to subsystems that are built separately: the game's
// opening and close, the parental gate, the upfront offers and the promotion button's slides.
// Where the other side is not built yet, a stand-in here keeps the menus' side of the contract
// (states, input gate, timing) so every menu path can be walked.
#include <string>

#include "engine/core/lifetime.h"

namespace flindle {

class App;

class MenuHandOvers {
 public:
  // An offer due at the title opens this long after it is built.
  static constexpr double kUpfrontOpenMs = 500;

  explicit MenuHandOvers(App& app) : app_(app) {}

  // The mode screen has slid out with the state "game".
  void gameStartAnim1();
  // The back action has left the game: the board goes, then the select screen opens again.
  void closeGameScreen();
  // The caller has set nextScene.
  void openParentalGate();
  void closeRateUpfront();
  void closePromoUpfront();
  void showPromoUpfront();
  void showRateUpfront();
  void slideInPromo();
  void slideOutPromo();
  // The promotion settings' link of this key ("privacyPolicy", "rateThisAppURL"); empty when unknown.
  std::string promotionLink(const char* key) const;
  // The promotion button's link and the promotion upfront's page; empty until those are built.
  std::string promoLink() const;
  std::string promoUpfrontLink() const;
  // Leaving the gate opened from the promotion upfront brings its video back.
  void restorePromoVideo();

 private:
  void log(const char* message);
  App& app_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
