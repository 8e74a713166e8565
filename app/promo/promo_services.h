#pragma once
// What the promotion screens reach: the menus' services and the promotion kit.
#include "app/menus/menu_services.h"

namespace flindle {

class PromoKit;

class PromoServices : public virtual MenuServices {
 public:
  virtual PromoKit& promoKit() = 0;

 protected:
  ~PromoServices() = default;
};

}  // namespace flindle
