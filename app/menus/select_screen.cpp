#include "app/menus/select_screen.h"

#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"
#include "app/menus/title_screen.h"
#include "app/shell/ease_to.h"

namespace flindle {

bool SelectScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Select);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void SelectScreen::choose(const ChoiceRow& row) {
  SelectionScreens& screens = app_.selectionScreens();
  MenuHandOvers& handOvers = app_.menuHandOvers();
  handOvers.removeSelectRoute();
  screens.fadeOutSmallCursor();
  if (app_.isRemoteDriven()) handOvers.installMenuRoute();
  app_.game().options().family = std::get<GameFamily>(row.value);
  app_.director.show(row.next);
  screens.closeSelectScreen();
  easeTo(app_.engine(), app_.chrome.backButton, {{engine::Property::Alpha, 0}}, 700);
  app_.director.closeInput();
  app_.titleScreen().bgAnimationStart();
}

void SelectScreen::back() {
  SelectionScreens& screens = app_.selectionScreens();
  screens.hideSmallCursor();
  screens.closeSelectScreen();
  easeTo(app_.engine(), app_.chrome.backButton, {{engine::Property::Alpha, 0}}, SelectionScreens::kSlideMs);
  screens.destroySelectButtons();
  app_.director.show(Screen::Title);
  app_.director.closeInput();
}

}  // namespace flindle
