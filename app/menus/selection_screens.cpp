#include "app/menus/selection_screens.h"

namespace flindle {

void SelectionScreens::loadSelectScreen() { (void)app_; }

void SelectionScreens::loadChooseGameScreen() { (void)app_; }

void SelectionScreens::loadChooseRangeScreen() { (void)app_; }

void SelectionScreens::loadChooseModeScreen() { (void)app_; }

}  // namespace flindle
