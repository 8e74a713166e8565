#pragma once
// The points where the menus hand over to subsystems above them: the game's opening and close, the
// parental gate, the upfront offers, the promotion button's slides and the remote's menu cursors.
// The App implements them; the menus know only this list.
#include <string>

#include "app/shell/gate_destination.h"

namespace flindle {

class MenuHandOvers {
 public:
  // An offer due at the title opens this long after it is built.
  static constexpr double kUpfrontOpenMs = 500;

  // The game's opening: the mode screen has slid out with the state "game", or the title's
  // play-again button goes straight to the game.
  virtual void showInstruction() = 0;
  // The back action has left the game: the board goes, then the select screen opens again.
  virtual void closeGameScreen() = 0;
  // Leaving the game stops its idle counter.
  virtual void stopCountTime() = 0;
  // Opens the gate towards where passing it leads.
  virtual void openParentalGate(GateDestination towards) = 0;
  virtual void closeRateUpfront() = 0;
  virtual void closePromoUpfront() = 0;
  virtual void showPromoUpfront() = 0;
  virtual void showRateUpfront() = 0;
  virtual void slideInPromo() = 0;
  virtual void slideOutPromo() = 0;
  // The promotion settings' link of this key ("privacyPolicy", "rateThisAppURL"); empty when unknown.
  virtual std::string promotionLink(const char* key) const = 0;
  // The promotion button's link and the promotion upfront's page; empty until those are built.
  virtual std::string promoLink() const = 0;
  virtual std::string promoUpfrontLink() const = 0;
  // Leaving the gate opened from the promotion upfront brings its video back.
  virtual void restorePromoVideo() = 0;

  // The remote's menu cursors: the key routes of the select screen and of the choose screens, and
  // the idle pulse of each cursor.
  virtual void installSelectRoute() = 0;
  virtual void removeSelectRoute() = 0;
  virtual void installMenuRoute() = 0;
  virtual void removeMenuRoute() = 0;
  virtual void pulseBigCursor() = 0;
  virtual void pulseSmallCursor() = 0;

 protected:
  ~MenuHandOvers() = default;
};

}  // namespace flindle
