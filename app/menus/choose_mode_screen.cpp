#include "app/menus/choose_mode_screen.h"

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"

namespace flindle {

bool ChooseModeScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Mode);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseModeScreen::choose(const ChoiceRow& row) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.engine().mixer().fadeOut(1, 1000);
  app_.game().options().mode = std::get<PlayMode>(row.value);
  app_.director.show(row.next);
  screens.hideBigCursor();
  screens.closeChooseModeScreen();
  app_.director.closeInput();
}

void ChooseModeScreen::back() {
  SelectionScreens& screens = app_.selectionScreens();
  screens.hideBigCursor();
  screens.closeChooseModeScreen();
  // The screen before comes back from the left: the range screen for numbers games.
  DisplayGroups& groups = app_.groups;
  (app_.game().options().numbersGames() ? groups.chooseRangeButtons : groups.chooseGameButtons)->x =
      -SelectionScreens::kParkedX;
  app_.director.closeInput();
}

std::vector<CursorTarget> ChooseModeScreen::cursorTargets() {
  const Sounds& s = app_.sounds();
  return {{"traditionalChosen", "traditionalChosen", s.traditionalButtonSound, 16},
          {"showMeChosen", "showMeChosen", s.showMeButtonSound, 16}};
}

}  // namespace flindle
