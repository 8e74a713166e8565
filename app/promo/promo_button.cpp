#include "app/promo/promo_button.h"

namespace flindle {

void PromoButton::updatePromo() { (void)app_; }

}  // namespace flindle
