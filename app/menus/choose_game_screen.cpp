/*
 * Runs the step where a game of the chosen family is picked. updateChooseGameButtons builds the
 * heading and buttons and brings the group in; a press that matches a row reaches choose, which
 * stores the game and moves on. closeChooseGameScreen serves both ways out and tells them apart by
 * the screen the director has up, so the director must be switched before a forward close. The
 * next screen is parked and started from here.
 */
#include "app/menus/choose_game_screen.h"

#include "app/audio/sounds.h"
#include "app/game/game_modes.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/choose_range_screen.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_services.h"
#include "app/menus/select_screen.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;
using Side = SelectionParts::Side;

void ChooseGameScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void ChooseGameScreen::loadChooseGameScreen() { SelectionParts::waitOffScreen(*group_, Side::Right); }

void ChooseGameScreen::updateChooseGameButtons() {
  app_.selectScreen().destroySelectButtons();
  // Read before enterChooseScreen: on the way back from the range or mode screen, that screen is
  // still the one up, so the heading does not fade.
  parts_.showHeading(gameTitle_, "chooseAGame.png", /*fadeIn=*/app_.director.isUp(Screen::Match));
  const std::vector<const GameMode*> games = gameModesOf(app_.game().options().family);
  std::vector<SelectionParts::ButtonSpec> buttons;
  for (const GameMode* game : games) buttons.push_back({game->buttonPicture, game->button, game->buttonDy});
  parts_.makeChooseButtons(gameButtons_, *group_, buttons);
  // The calls to front() need at least one game in the family; on an empty list they are
  // undefined.
  parts_.enterChooseScreen(Screen::Match, group_, games.front()->button, gameButtons_.front(),
                           SelectionParts::BackButton::FadeIn);
}

void ChooseGameScreen::closeChooseGameScreen() {
  // A choice has already shown the next screen by now, while the back action still has Match up
  // and so falls through to the last part.
  const Screen state = app_.director.current();
  if (state == Screen::Range || state == Screen::Mode) {
    // The buttons are removed in the slide's callback, so they stay visible while the group moves
    // out.
    parts_.slideOut(group_, Side::Left, [this] { destroyChooseGameButtons(); });
    if (state == Screen::Range) {
      // Parked on the right so that it follows this group, which leaves to the left.
      SelectionParts::park(*app_.chooseRangeScreen().group(), Side::Right);
      app_.chooseRangeScreen().updateChooseRangeButtons();
    } else {
      SelectionParts::park(*app_.chooseModeScreen().group(), Side::Right);
      app_.chooseModeScreen().updateChooseModeButtons();
    }
    return;
  }
  // Back to the select screen; the back action clears this screen away.
  easeTo(app_.engine(), app_.chrome.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}},
         SelectionParts::kPanelMs);
  app_.selectScreen().group()->alpha = 0;
  app_.selectScreen().question()->alpha = 0;
  parts_.leaveChooseScreens();
}

void ChooseGameScreen::destroyChooseGameButtons() {
  parts_.removeButtons(gameButtons_);
  // The side depends on the screen up when this runs: left once the mode screen is up, right
  // otherwise, as after a choice that led to the range screen.
  SelectionParts::park(*group_, app_.director.isUp(Screen::Mode) ? Side::Left : Side::Right);
}

bool ChooseGameScreen::press(const ButtonEvent& event) {
  return parts_.takeChoice(event, Screen::Match, [this](const ChoiceRow& row) { choose(row); });
}

void ChooseGameScreen::choose(const ChoiceRow& row) {
  app_.game().options().game = std::get<const GameMode*>(row.value);
  // Must come before the close, which reads the director's screen to choose its way out.
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseGameScreen();
  app_.director.closeInput();
}

void ChooseGameScreen::back() {
  parts_.hideBigCursor();
  // No slide runs on this path, so the group is parked and the buttons are removed directly below.
  closeChooseGameScreen();
  parts_.fadeOutBackButton();
  parts_.fadeOutHeading(gameTitle_);
  SelectionParts::park(*group_, Side::Right);
  destroyChooseGameButtons();
  app_.selectScreen().openSelectScreen();
  app_.director.closeInput();
  app_.director.show(Screen::Select);
}

std::vector<CursorTarget> ChooseGameScreen::cursorTargets() {
  std::vector<CursorTarget> targets;
  // The same family list that the buttons were made from, so the targets follow their order. The
  // first field matches the cursorTarget of the game's row, which is how chosenRow finds it.
  for (const GameMode* game : gameModesOf(app_.game().options().family))
    targets.push_back(
        {game->button, game->button, app_.sounds().loadedClip(game->buttonClip), kChooseGameVoiceChannel});
  return targets;
}

void ChooseGameScreen::relayout(const ScreenGeometry& before) {
  parts_.keepHeadingAtTop(gameTitle_, before);
  parts_.keepClearOfBack(gameButtons_);
}

}  // namespace flindle
