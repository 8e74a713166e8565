/*
 * Turns one weighted option of the adopted settings into a picture that waits, transparent, above
 * the screen until it is slid in. updatePromo has to run after the promotion kit has finished,
 * because it uses up its one try even when no settings are there yet. The slides and relayout
 * share promoY_, the resting height, and do nothing while promo_ is null.
 */
#include "app/promo/promo_button.h"

#include "app/menus/button_dispatcher.h"
#include "app/promo/promo_kit.h"
#include "app/promo/promo_services.h"
#include "app/shell/ease_to.h"

namespace flindle {
namespace {

// A missing member, or one of another type, reads as empty, so a malformed option needs no checks
// in updatePromo.
std::string textField(const engine::Json& option, const char* key) {
  auto it = option.find(key);
  return it != option.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float numberField(const engine::Json& option, const char* key) {
  auto it = option.find(key);
  return it != option.end() && it->is_number() ? it->get<float>() : 0.0f;
}

}  // namespace

void PromoButton::updatePromo() {
  if (chosen_ || !app_.version.runsPromotion()) return;
  chosen_ = true;
  // Remote-driven devices never show it, so it is not built there.
  if (app_.isRemoteDriven()) return;
  const std::optional<engine::Json>& settings = app_.promoKit().settings();
  if (!settings || !settings->is_object()) return;
  auto list = settings->find("mainmenuPromo");
  if (list == settings->end() || !list->is_array() || list->empty()) return;

  engine::Json options = *list;  // the choice writes its weightings into the options
  engine::Json option = app_.promoKit().selectWeightedOption(options);
  if (!option.is_object()) return;
  promoLink_ = textField(option, "promoURL");
  promoTrackingID_ = textField(option, "trackingID");

  promo_ = app_.promoKit().getImage(textField(option, "fileName"), textField(option, "path"),
                                    numberField(option, "width"), numberField(option, "height"));
  promo_->x = app_.geometry.safeScreenOriginX + numberField(option, "x");
  promoY_ = app_.geometry.safeScreenOriginY + numberField(option, "y");
  promo_->y = kHiddenY;
  promo_->alpha = 0;
  promo_->name = "promo";
  // A picture that could not be loaded is an empty group: it shows nothing and takes no touches.
  if (promo_->kind() != engine::ObjectKind::Group) app_.buttonDispatcher().attach(*promo_);
}

void PromoButton::relayout(const ScreenGeometry& before) {
  if (!promo_) return;
  engine::Tweens& tweens = app_.engine().tweens();
  tweens.shift(*promo_, engine::Property::X, app_.geometry.safeScreenOriginX - before.safeScreenOriginX);
  // Only the change of origin is added: a rest at 120 becomes 150 when the safe area's top moves
  // from 20 to 50.
  const float restY = promoY_ + app_.geometry.safeScreenOriginY - before.safeScreenOriginY;
  // Needs the old rest as well as the new one, so promoY_ may be overwritten only afterwards.
  tweens.retarget(*promo_, engine::Property::Y, promoY_, restY);
  promoY_ = restY;
}

void PromoButton::slideInPromo() {
  if (!promo_ || !app_.version.runsPromotion() || app_.isRemoteDriven() || !app_.savedData.isOn("enablePromo")) return;
  easeTo(app_.engine(), promo_, {{engine::Property::Alpha, 1}, {engine::Property::Y, promoY_}}, kSlideMs);
}

void PromoButton::slideOutPromo() {
  // Unlike slideInPromo this does not ask for enablePromo, so a picture already down can still
  // leave after the setting was turned off.
  if (!promo_ || !app_.version.runsPromotion()) return;
  easeTo(app_.engine(), promo_, {{engine::Property::Alpha, 0}, {engine::Property::Y, kHiddenY}}, kSlideMs);
}

}  // namespace flindle
