#pragma once
// The title's promotion button: one of the promotion kit's options, chosen by weight once per
// launch, slid in and out with the title. Following it through the parental gate opens its link.
#include <memory>
#include <string>

#include "app/shell/screen_geometry.h"
#include "engine/display/display_object.h"

namespace flindle {

class PromoServices;

class PromoButton {
 public:
  static constexpr float kHiddenY = -100;  // above the screen
  static constexpr double kSlideMs = 700;

  explicit PromoButton(PromoServices& app) : app_(app) {}

  // Chooses the option and builds its picture, hidden above the screen. Only the first call acts.
  void updatePromo();
  void slideInPromo();
  void slideOutPromo();
  // The screen changed shape: the button keeps its place from the safe area's top left corner,
  // shown or on its way there; hidden above the screen it stays hidden.
  void relayout(const ScreenGeometry& before);

  // Null until built, and on builds and devices without promotion.
  const std::shared_ptr<engine::DisplayObject>& promo() const { return promo_; }
  float promoY() const { return promoY_; }
  const std::string& promoLink() const { return promoLink_; }
  const std::string& promoTrackingID() const { return promoTrackingID_; }

 private:
  PromoServices& app_;
  bool chosen_ = false;
  std::shared_ptr<engine::DisplayObject> promo_;
  float promoY_ = 0;
  std::string promoLink_;
  std::string promoTrackingID_;
};

}  // namespace flindle
