#include "app/menus/choose_range_screen.h"

#include "app/audio/sounds.h"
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

std::vector<CursorTarget> ChooseRangeScreen::cursorTargets() {
  const Sounds& s = app_.sounds();
  return {{"threeChosen", "upToThree", s.upToThreeSound, 12},
          {"fiveChosen", "upToFive", s.upToFiveSound, 12},
          {"tenChosen", "upToTen", s.upToTenSound, 12}};
}

}  // namespace flindle
