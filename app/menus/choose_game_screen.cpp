#include "app/menus/choose_game_screen.h"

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

}  // namespace flindle
