/*
 * Reports, once per watch, that the title or the promotion menu is up with input open.
 */
#include "app/runner/first_screen_watch.h"

namespace flindle {

bool FirstScreenWatch::justSettled(const ScreenDirector& director) {
  if (settled_ || !director.inputOpen()) return false;
  if (!director.isUp(Screen::Title) && !director.isUp(Screen::PromoMenu)) return false;
  settled_ = true;
  return true;
}

}  // namespace flindle
