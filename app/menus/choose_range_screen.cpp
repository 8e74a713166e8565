/*
 * Runs the step where a numbers game gets its range of 3, 5 or 10. updateChooseRangeButtons sets
 * up the heading and buttons, and a matching press reaches choose, which stores the range and goes
 * on to the mode screen. closeChooseRangeScreen goes forward if the mode screen is already up and
 * otherwise back to the choose-game screen. Either way the group slides out and its buttons are
 * removed in the slide's callback.
 */
#include "app/menus/choose_range_screen.h"

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/menu_services.h"

namespace flindle {

using Side = SelectionParts::Side;

void ChooseRangeScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void ChooseRangeScreen::loadChooseRangeScreen() { SelectionParts::waitOffScreen(*group_, Side::Right); }

void ChooseRangeScreen::updateChooseRangeButtons() {
  app_.chooseGameScreen().removeGameTitle();
  parts_.showHeading(rangeTitle_, "chooseARange.png", /*fadeIn=*/false);
  parts_.makeChooseButtons(
      rangeButtons_, *group_,
      {{"upTo3.png", "upToThree", -85}, {"upTo5.png", "upToFive", 15}, {"upTo10.png", "upToTen", 115}});
  // The cursor starts on "threeChosen" although the button is named "upToThree"; on this screen
  // the two names differ, and the choice rows hold both.
  parts_.enterChooseScreen(Screen::Range, group_, "threeChosen", rangeButtons_.front(),
                           SelectionParts::BackButton::FadeIn);
}

void ChooseRangeScreen::closeChooseRangeScreen() {
  // choose has shown the mode screen by this point, whereas back leaves the range screen up.
  if (app_.director.isUp(Screen::Mode)) {
    parts_.slideOut(group_, Side::Left, [this] { destroyChooseRangeButtons(); });
    // The incoming group waits on the side opposite to the one this group leaves by.
    SelectionParts::park(*app_.chooseModeScreen().group(), Side::Right);
    app_.chooseModeScreen().updateChooseModeButtons();
    return;
  }
  parts_.slideOut(group_, Side::Right, [this] { destroyChooseRangeButtons(); });
  // Going back, the heading is dropped here at once, because the choose-game screen puts up its
  // own. Going forward, the mode screen removes it through removeRangeTitle.
  SelectionParts::removeHeading(rangeTitle_);
  SelectionParts::park(*app_.chooseGameScreen().group(), Side::Left);
  app_.chooseGameScreen().updateChooseGameButtons();
}

void ChooseRangeScreen::destroyChooseRangeButtons() {
  parts_.removeButtons(rangeButtons_);
  // This runs from a slide's callback. If the range screen is up again by then, the heading
  // belongs to the new entry and must stay.
  if (!app_.director.isUp(Screen::Range)) SelectionParts::removeHeading(rangeTitle_);
  SelectionParts::park(*group_, app_.director.isUp(Screen::Mode) ? Side::Left : Side::Right);
}

bool ChooseRangeScreen::press(const ButtonEvent& event) {
  return parts_.takeChoice(event, Screen::Range, [this](const ChoiceRow& row) { choose(row); });
}

void ChooseRangeScreen::choose(const ChoiceRow& row) {
  // The rows of this screen hold ints, and playableLastGame accepts only these same values: 3, 5
  // and 10.
  app_.game().options().range = std::get<int>(row.value);
  // The close below depends on this having run: without it the choice would lead back to the
  // choose-game screen.
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseRangeScreen();
  app_.director.closeInput();
}

void ChooseRangeScreen::back() {
  parts_.hideBigCursor();
  // With the range screen still up, the close takes its second half, and the choose-game screen is
  // entered from the left.
  closeChooseRangeScreen();
  app_.director.closeInput();
}

std::vector<CursorTarget> ChooseRangeScreen::cursorTargets() {
  const Sounds& s = app_.sounds();
  return {{"threeChosen", "upToThree", s.upToThreeSound, 12},
          {"fiveChosen", "upToFive", s.upToFiveSound, 12},
          {"tenChosen", "upToTen", s.upToTenSound, 12}};
}

void ChooseRangeScreen::relayout(const ScreenGeometry& before) {
  parts_.keepHeadingAtTop(rangeTitle_, before);
  parts_.keepClearOfBack(rangeButtons_);
}

}  // namespace flindle
