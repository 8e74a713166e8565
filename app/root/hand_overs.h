/*
 * Gives the menus a way to set off work in the layers above them while they know only the base
 * interface. It keeps no game state of its own.
 */
#pragma once
// The menus' hand-overs, carried out on the subsystems above the menus.
#include "app/menus/handovers.h"
#include "engine/base/lifetime.h"

namespace flindle {

class App;

class AppHandOvers final : public MenuHandOvers {
 public:
  // Only stores the reference: the App is still being constructed at this point.
  explicit AppHandOvers(App& app) : app_(app) {}

  void showInstruction() override;
  void closeGameScreen() override;
  void stopCountTime() override;
  void openParentalGate(GateDestination towards) override;
  void closeRateUpfront() override;
  void closePromoUpfront() override;
  void showPromoUpfront() override;
  void showRateUpfront() override;
  void slideInPromo() override;
  void slideOutPromo() override;
  std::string promotionLink(const char* key) const override;
  std::string promoLink() const override;
  std::string promoUpfrontLink() const override;
  void restorePromoVideo() override;
  void installSelectRoute() override;
  void removeSelectRoute() override;
  void installMenuRoute() override;
  void removeMenuRoute() override;
  void pulseBigCursor() override;
  void pulseSmallCursor() override;

 private:
  void log(const char* message);
  App& app_;
  // Bounds the delayed openings of the upfront windows, so a pending one ends with this object.
  engine::Lifetime lifetime_;
};

}  // namespace flindle
