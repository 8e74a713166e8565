#pragma once
// What the promotion screens reach: the parents' services and the promotion kit.
#include "app/parents/parents_services.h"

namespace flindle {

class PromoKit;

class PromoServices : public ParentsServices {
 public:
  using ParentsServices::ParentsServices;

  virtual PromoKit& promoKit() = 0;

 protected:
  ~PromoServices() = default;
};

}  // namespace flindle
