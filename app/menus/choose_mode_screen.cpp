#include "app/menus/choose_mode_screen.h"

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_range_screen.h"
#include "app/menus/handovers.h"
#include "app/menus/last_game.h"
#include "app/menus/menu_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

void ChooseModeScreen::loadChooseModeScreen() {
  app_.groups.chooseModeButtons->toFront();
  app_.groups.chooseModeButtons->x = SelectionParts::kParkedX;
  app_.groups.chooseModeButtons->alpha = 0;
}

void ChooseModeScreen::updateChooseModeButtons() {
  app_.chooseGameScreen().removeGameTitle();
  app_.chooseRangeScreen().removeRangeTitle();
  SelectionParts::removeHeading(modeTitle_);
  modeTitle_ = parts_.makeHeading("chooseAMode.png", 1);
  engine::Group& group = *app_.groups.chooseModeButtons;
  parts_.removeButtons(modeButtons_);
  modeButtons_ = parts_.makeChooseButtons(
      group, {{"traditionalModeButton.png", "traditionalChosen", -50}, {"showMeModeButton.png", "showMeChosen", 50}});
  parts_.slideIn(app_.groups.chooseModeButtons);
  app_.director.closeInput();
  parts_.activateChooseScreen(Screen::Mode, "traditionalChosen", modeButtons_.front());
  app_.director.show(Screen::Mode);
}

void ChooseModeScreen::closeChooseModeScreen() {
  engine::Engine& engine = app_.engine();
  if (modeTitle_) {
    engine::ImageRef heading = modeTitle_;
    modeTitle_.reset();
    easeTo(engine, heading, {{Property::Alpha, 0}}, SelectionParts::kSlideMs, [heading] { heading->removeSelf(); });
  }
  if (app_.director.isUp(Screen::Game)) {
    easeTo(engine, app_.groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}},
           SelectionParts::kPanelMs);
    easeTo(engine, app_.groups.chooseModeButtons, {{Property::X, -SelectionParts::kGoneX}, {Property::Alpha, 0}},
           SelectionParts::kSlideMs, [this] {
             // The mode buttons have no use during the game; the next entry makes new ones.
             parts_.removeButtons(modeButtons_);
             app_.menuHandOvers().gameStartAnim1();
           });
    if (!app_.isRemoteDriven())
      easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, SelectionParts::kSlideMs);
    app_.director.closeInput();
    engine.tweens().cancelAll(app_.chrome.bigCursor.get());
    easeTo(engine, app_.chrome.bigCursor, {{Property::Alpha, 0}}, SelectionParts::kCursorOutMs);
    app_.menuHandOvers().removeMenuRoute();
    return;
  }
  easeTo(engine, app_.groups.chooseModeButtons, {{Property::X, SelectionParts::kGoneX}, {Property::Alpha, 0}},
         SelectionParts::kSlideMs, [this] { destroyChooseModeButtons(); });
  reenterBeforeModeScreen();
}

void ChooseModeScreen::destroyChooseModeButtons() {
  parts_.removeButtons(modeButtons_);
  app_.groups.chooseModeButtons->x = SelectionParts::kParkedX;
}

void ChooseModeScreen::reenterBeforeModeScreen() {
  if (modeTitle_) SelectionParts::removeHeading(modeTitle_);
  if (app_.game().options().numbersGames()) {
    app_.groups.chooseRangeButtons->x = -SelectionParts::kParkedX;
    app_.chooseRangeScreen().updateChooseRangeButtons();
  } else {
    app_.groups.chooseGameButtons->x = -SelectionParts::kParkedX;
    app_.chooseGameScreen().updateChooseGameButtons();
  }
}

bool ChooseModeScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Mode);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseModeScreen::choose(const ChoiceRow& row) {
  app_.engine().mixer().fadeOut(1, 1000);
  app_.game().options().mode = std::get<PlayMode>(row.value);
  // The title offers this game again from now on, in this launch and the next.
  app_.savedData.setLastGame(lastGameOf(app_.game().options()));
  app_.savedData.save();
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseModeScreen();
  app_.director.closeInput();
}

void ChooseModeScreen::back() {
  parts_.hideBigCursor();
  closeChooseModeScreen();
  // The screen before comes back from the left: the range screen for numbers games.
  DisplayGroups& groups = app_.groups;
  (app_.game().options().numbersGames() ? groups.chooseRangeButtons : groups.chooseGameButtons)->x =
      -SelectionParts::kParkedX;
  app_.director.closeInput();
}

std::vector<CursorTarget> ChooseModeScreen::cursorTargets() {
  const Sounds& s = app_.sounds();
  return {{"traditionalChosen", "traditionalChosen", s.traditionalButtonSound, 16},
          {"showMeChosen", "showMeChosen", s.showMeButtonSound, 16}};
}

void ChooseModeScreen::relayout(const ScreenGeometry& before) {
  parts_.keepHeadingAtTop(modeTitle_, before);
  parts_.keepClearOfBack(modeButtons_);
}

}  // namespace flindle
