#include "app/menus/choose_range_screen.h"

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/menu_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

void ChooseRangeScreen::loadChooseRangeScreen() {
  app_.groups.chooseRangeButtons->toFront();
  app_.groups.chooseRangeButtons->x = SelectionParts::kParkedX;
  app_.groups.chooseRangeButtons->alpha = 0;
}

void ChooseRangeScreen::updateChooseRangeButtons() {
  engine::Engine& engine = app_.engine();
  app_.chooseGameScreen().removeGameTitle();
  SelectionParts::removeHeading(rangeTitle_);
  rangeTitle_ = parts_.makeHeading("chooseARange.png", 1);
  engine::Group& group = *app_.groups.chooseRangeButtons;
  parts_.removeButtons(rangeButtons_);
  rangeButtons_ = parts_.makeChooseButtons(
      group, {{"upTo3.png", "upToThree", -85}, {"upTo5.png", "upToFive", 15}, {"upTo10.png", "upToTen", 115}});
  if (!app_.isRemoteDriven())
    easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 1}}, SelectionParts::kSlideMs);
  parts_.slideIn(app_.groups.chooseRangeButtons);
  app_.director.closeInput();
  parts_.activateChooseScreen(Screen::Range, "threeChosen", rangeButtons_.front());
  app_.director.show(Screen::Range);
}

void ChooseRangeScreen::closeChooseRangeScreen() {
  engine::Engine& engine = app_.engine();
  if (app_.director.isUp(Screen::Mode)) {
    easeTo(engine, app_.groups.chooseRangeButtons, {{Property::X, -SelectionParts::kGoneX}, {Property::Alpha, 0}},
           SelectionParts::kSlideMs, [this] { destroyChooseRangeButtons(); });
    app_.groups.chooseModeButtons->x = SelectionParts::kParkedX;
    app_.chooseModeScreen().updateChooseModeButtons();
    return;
  }
  easeTo(engine, app_.groups.chooseRangeButtons, {{Property::X, SelectionParts::kGoneX}, {Property::Alpha, 0}},
         SelectionParts::kSlideMs, [this] { destroyChooseRangeButtons(); });
  SelectionParts::removeHeading(rangeTitle_);
  app_.groups.chooseGameButtons->x = -SelectionParts::kParkedX;
  app_.chooseGameScreen().updateChooseGameButtons();
}

void ChooseRangeScreen::destroyChooseRangeButtons() {
  parts_.removeButtons(rangeButtons_);
  if (!app_.director.isUp(Screen::Range)) SelectionParts::removeHeading(rangeTitle_);
  app_.groups.chooseRangeButtons->x = app_.director.isUp(Screen::Mode) ? -SelectionParts::kParkedX
                                                                       : SelectionParts::kParkedX;
}

bool ChooseRangeScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Range);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseRangeScreen::choose(const ChoiceRow& row) {
  app_.game().options().range = std::get<int>(row.value);
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseRangeScreen();
  app_.director.closeInput();
}

void ChooseRangeScreen::back() {
  parts_.hideBigCursor();
  closeChooseRangeScreen();
  // The choose-game screen comes back from the left.
  app_.groups.chooseGameButtons->x = -SelectionParts::kParkedX;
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
