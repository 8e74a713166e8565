#pragma once
// What the parents' screens reach: the menus' services, the parents menu and the gate.
#include "app/menus/menu_services.h"

namespace flindle {

class ParentsMenu;
class ParentalGate;

class ParentsServices : public MenuServices {
 public:
  using MenuServices::MenuServices;

  virtual ParentsMenu& parentsMenu() = 0;
  virtual ParentalGate& parentalGate() = 0;

 protected:
  ~ParentsServices() = default;
};

}  // namespace flindle
