#include "app/menus/choose_range_screen.h"

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"

namespace flindle {

bool ChooseRangeScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Range);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseRangeScreen::choose(const ChoiceRow& row) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.game().options().range = std::get<int>(row.value);
  app_.director.show(row.next);
  screens.hideBigCursor();
  screens.closeChooseRangeScreen();
  app_.director.closeInput();
}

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
