/*
 * Passes each call to the contract registered for the current screen, and holds the current and
 * previous screens that show changes. A screen with no contract has a null slot, which is skipped.
 */
#include "app/shell/screen_director.h"

namespace flindle {

void ScreenDirector::show(Screen next) {
  if (next == current_) return;
  Screen from = current_;
  if (ScreenContract* leaving = contracts_[index(from)]) leaving->leave(next);
  // Written between leave and enter: leave still finds the old screen current, while the observer
  // and enter find the new one.
  previous_ = from;
  current_ = next;
  if (observer_) observer_(next);
  if (ScreenContract* entering = contracts_[index(next)]) entering->enter(from);
}

bool ScreenDirector::press(const ButtonEvent& event) {
  ScreenContract* up = contracts_[index(current_)];
  return up && up->press(event);
}

bool ScreenDirector::takesKey(const ButtonEvent& event) {
  ScreenContract* up = contracts_[index(current_)];
  return up && up->takesKey(event);
}

void ScreenDirector::back() {
  if (ScreenContract* up = contracts_[index(current_)]) up->back();
}

std::vector<CursorTarget> ScreenDirector::cursorTargets() {
  ScreenContract* up = contracts_[index(current_)];
  return up ? up->cursorTargets() : std::vector<CursorTarget>{};
}

void ScreenDirector::relayout(const ScreenGeometry& before) {
  for (ScreenContract* screen : contracts_)
    if (screen) screen->relayout(before);
}

void ScreenDirector::arrived(Screen screen) {
  // An entrance ending after another show is ignored.
  if (screen == current_) openInput();
}

}  // namespace flindle
