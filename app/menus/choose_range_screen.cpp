#include "app/menus/choose_range_screen.h"

#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"

namespace flindle {

void ChooseRangeScreen::back() {
  SelectionScreens& screens = app_.selectionScreens();
  screens.hideBigCursor();
  screens.closeChooseRangeScreen();
  // The choose-game screen comes back from the left.
  app_.groups.chooseGameButtons->x = -SelectionScreens::kParkedX;
  app_.director.closeInput();
}

}  // namespace flindle
