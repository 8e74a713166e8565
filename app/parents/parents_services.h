#pragma once
// What the parents' screens reach: the menus' services and the parents menu.
#include "app/menus/menu_services.h"

namespace flindle {

class ParentsMenu;

class ParentsServices : public MenuServices {
 public:
  using MenuServices::MenuServices;

  virtual ParentsMenu& parentsMenu() = 0;

 protected:
  ~ParentsServices() = default;
};

}  // namespace flindle
