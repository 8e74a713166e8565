#include "app/menus/title_screen.h"

namespace flindle {

void TitleScreen::versionSetUp() { (void)app_; }

void TitleScreen::loadMenu() { (void)app_; }

void TitleScreen::bgAnimationStart() { (void)app_; }

}  // namespace flindle
