#include "app/menus/choose_game_screen.h"

#include "app/game/game_modes.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"
#include "app/shell/ease_to.h"

namespace flindle {

bool ChooseGameScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Match);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseGameScreen::choose(const ChoiceRow& row) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.game().options().game = std::get<const GameMode*>(row.value);
  app_.director.show(row.next);
  screens.hideBigCursor();
  screens.closeChooseGameScreen();
  app_.director.closeInput();
}

void ChooseGameScreen::back() {
  SelectionScreens& screens = app_.selectionScreens();
  screens.hideBigCursor();
  screens.closeChooseGameScreen();
  easeTo(app_.engine(), app_.chrome.backButton, {{engine::Property::Alpha, 0}}, SelectionScreens::kSlideMs);
  screens.fadeOutGameTitle();
  app_.groups.chooseGameButtons->x = SelectionScreens::kParkedX;
  screens.destroyChooseGameButtons();
  screens.selectAnimation1();
  app_.director.closeInput();
  app_.director.show(Screen::Select);
}

// The choose screens' headings and choices, and the panel above them, move together.
void ChooseGameScreen::relayout(const ScreenGeometry& before) { app_.selectionScreens().relayout(before); }

std::vector<CursorTarget> ChooseGameScreen::cursorTargets() {
  std::vector<CursorTarget> targets;
  for (const GameMode* game : gameModesOf(app_.game().options().family))
    targets.push_back({game->button, game->button, app_.sounds().*game->buttonVoice, kChooseGameVoiceChannel});
  return targets;
}

}  // namespace flindle
