/*
 * Runs the last choice before a game, the play mode. A matching press reaches choose, which stores
 * the mode, saves the whole selection as the last game and shows the game screen; the game's
 * opening then waits for the panel to slide out. Going back leads to the range screen for numbers
 * games and to the choose-game screen for the others. closeChooseModeScreen handles both
 * directions by asking the director whether the game is up.
 */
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
using Side = SelectionParts::Side;

void ChooseModeScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void ChooseModeScreen::loadChooseModeScreen() { SelectionParts::waitOffScreen(*group_, Side::Right); }

void ChooseModeScreen::updateChooseModeButtons() {
  // Either screen may have come before this one, so both headings are cleared before the new one
  // is put up.
  app_.chooseGameScreen().removeGameTitle();
  app_.chooseRangeScreen().removeRangeTitle();
  parts_.showHeading(modeTitle_, "chooseAMode.png", /*fadeIn=*/false);
  parts_.makeChooseButtons(
      modeButtons_, *group_,
      {{"traditionalModeButton.png", "traditionalChosen", -50}, {"showMeModeButton.png", "showMeChosen", 50}});
  parts_.enterChooseScreen(Screen::Mode, group_, "traditionalChosen", modeButtons_.front(),
                           SelectionParts::BackButton::AsItIs);
}

void ChooseModeScreen::closeChooseModeScreen() {
  parts_.fadeOutHeading(modeTitle_);
  // True only when choose has shown the game first; on the back action the mode screen is still
  // up.
  if (app_.director.isUp(Screen::Game)) {
    easeTo(app_.engine(), app_.chrome.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}},
           SelectionParts::kPanelMs);
    // destroyChooseModeButtons is not used here, as it would also park the group on the right. The
    // group stays where the slide left it until GameScreen::back moves it.
    parts_.slideOut(group_, Side::Left, [this] {
      // The mode buttons have no use during the game; the next entry makes new ones.
      parts_.removeButtons(modeButtons_);
      app_.menuHandOvers().showInstruction();
    });
    // On a remote-driven device the back button is left as it is.
    if (!app_.isRemoteDriven()) parts_.fadeOutBackButton();
    app_.director.closeInput();
    parts_.leaveChooseScreens();
    return;
  }
  parts_.slideOut(group_, Side::Right, [this] { destroyChooseModeButtons(); });
  reenterBeforeModeScreen();
}

void ChooseModeScreen::destroyChooseModeButtons() {
  parts_.removeButtons(modeButtons_);
  SelectionParts::park(*group_, Side::Right);
}

void ChooseModeScreen::reenterBeforeModeScreen() {
  // Mirrors the way in: the rows send numbers games through the range screen and picture games
  // straight here.
  if (app_.game().options().numbersGames()) {
    // Parked on the left, so that it comes back in from there while this group leaves to the
    // right.
    SelectionParts::park(*app_.chooseRangeScreen().group(), Side::Left);
    app_.chooseRangeScreen().updateChooseRangeButtons();
  } else {
    SelectionParts::park(*app_.chooseGameScreen().group(), Side::Left);
    app_.chooseGameScreen().updateChooseGameButtons();
  }
}

bool ChooseModeScreen::press(const ButtonEvent& event) {
  return parts_.takeChoice(event, Screen::Mode, [this](const ChoiceRow& row) { choose(row); });
}

void ChooseModeScreen::choose(const ChoiceRow& row) {
  // Channel 1 is where GameScreen::back starts the menu loop again; here it fades over one second.
  app_.engine().mixer().fadeOut(1, 1000);
  // The mode has to be stored before lastGameOf reads the options, or the saved game would carry
  // the previous mode.
  app_.game().options().mode = std::get<PlayMode>(row.value);
  // The title offers this game again from now on, in this launch and the next.
  app_.savedData.setLastGame(lastGameOf(app_.game().options()));
  app_.savedData.save();
  // Shown before the close, which otherwise would take the back direction and never call
  // showInstruction.
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseModeScreen();
  app_.director.closeInput();
}

void ChooseModeScreen::back() {
  parts_.hideBigCursor();
  // The director is not switched first, so the close slides right and brings the earlier screen in
  // through its own update method.
  closeChooseModeScreen();
  app_.director.closeInput();
}

std::vector<CursorTarget> ChooseModeScreen::cursorTargets() {
  const Sounds& s = app_.sounds();
  // The first field must equal a row's cursorTarget, since chosenRow compares the cursor's
  // position with it.
  return {{"traditionalChosen", "traditionalChosen", s.traditionalButtonSound, 16},
          {"showMeChosen", "showMeChosen", s.showMeButtonSound, 16}};
}

void ChooseModeScreen::relayout(const ScreenGeometry& before) {
  parts_.keepHeadingAtTop(modeTitle_, before);
  parts_.keepClearOfBack(modeButtons_);
}

}  // namespace flindle
