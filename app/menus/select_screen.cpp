#include "app/menus/select_screen.h"

#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"
#include "app/shell/ease_to.h"

namespace flindle {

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
