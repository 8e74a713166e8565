#include "app/menus/choose_game_screen.h"

#include "app/game/game_modes.h"
#include "app/game/matching_game.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"
#include "app/shell/ease_to.h"

namespace flindle {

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

std::vector<CursorTarget> ChooseGameScreen::cursorTargets() {
  std::vector<CursorTarget> targets;
  for (const GameMode* game : gameModesOf(app_.game().options().family))
    targets.push_back({game->button, game->button, app_.sounds().*game->buttonVoice, kChooseGameVoiceChannel});
  return targets;
}

}  // namespace flindle
