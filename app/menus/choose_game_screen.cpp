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

void ChooseGameScreen::loadChooseGameScreen() {
  app_.groups.chooseGameButtons->toFront();
  app_.groups.chooseGameButtons->x = SelectionParts::kParkedX;
  app_.groups.chooseGameButtons->alpha = 0;
}

void ChooseGameScreen::updateChooseGameButtons() {
  engine::Engine& engine = app_.engine();
  app_.selectScreen().destroySelectButtons();
  bool fromSelect = app_.director.isUp(Screen::Match);
  SelectionParts::removeHeading(gameTitle_);
  gameTitle_ = parts_.makeHeading("chooseAGame.png", fromSelect ? 0 : 1);
  if (fromSelect) easeTo(engine, gameTitle_, {{Property::Alpha, 1}}, SelectionParts::kSlideMs);

  engine::Group& group = *app_.groups.chooseGameButtons;
  parts_.removeButtons(gameButtons_);
  const std::vector<const GameMode*> games = gameModesOf(app_.game().options().family);
  for (const GameMode* game : games)
    gameButtons_.push_back(parts_.makeButton(group, {game->buttonPicture, game->button, game->buttonDy}));
  parts_.keepClearOfBack(gameButtons_);
  if (!app_.isRemoteDriven())
    easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 1}}, SelectionParts::kSlideMs);

  parts_.slideIn(app_.groups.chooseGameButtons);
  app_.director.closeInput();
  parts_.activateChooseScreen(Screen::Match, games.front()->button, gameButtons_.front());
  app_.director.show(Screen::Match);
}

void ChooseGameScreen::closeChooseGameScreen() {
  engine::Engine& engine = app_.engine();
  const Screen state = app_.director.current();
  if (state == Screen::Range || state == Screen::Mode) {
    easeTo(engine, app_.groups.chooseGameButtons, {{Property::X, -SelectionParts::kGoneX}, {Property::Alpha, 0}},
           SelectionParts::kSlideMs, [this] { destroyChooseGameButtons(); });
    if (state == Screen::Range) {
      app_.groups.chooseRangeButtons->x = SelectionParts::kParkedX;
      app_.chooseRangeScreen().updateChooseRangeButtons();
    } else {
      app_.groups.chooseModeButtons->x = SelectionParts::kParkedX;
      app_.chooseModeScreen().updateChooseModeButtons();
    }
    return;
  }
  // Back to the select screen; the back action clears this screen away.
  easeTo(engine, app_.groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}},
         SelectionParts::kPanelMs);
  app_.groups.selectButtons->alpha = 0;
  app_.selectScreen().question()->alpha = 0;
  const engine::ImageRef& big = app_.chrome.bigCursor;
  engine.tweens().cancelAll(big.get());
  easeTo(engine, big, {{Property::Alpha, 0}}, SelectionParts::kCursorOutMs);
  app_.menuHandOvers().removeMenuRoute();
}

void ChooseGameScreen::destroyChooseGameButtons() {
  parts_.removeButtons(gameButtons_);
  app_.groups.chooseGameButtons->x = app_.director.isUp(Screen::Mode) ? -SelectionParts::kParkedX
                                                                      : SelectionParts::kParkedX;
}

void ChooseGameScreen::fadeOutGameTitle() {
  if (!gameTitle_) return;
  engine::ImageRef heading = gameTitle_;
  gameTitle_.reset();
  easeTo(app_.engine(), heading, {{Property::Alpha, 0}}, SelectionParts::kSlideMs, [heading] { heading->removeSelf(); });
}

bool ChooseGameScreen::press(const ButtonEvent& event) {
  const ChoiceRow* row = chosenRow(app_, event, Screen::Match);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void ChooseGameScreen::choose(const ChoiceRow& row) {
  app_.game().options().game = std::get<const GameMode*>(row.value);
  app_.director.show(row.next);
  parts_.hideBigCursor();
  closeChooseGameScreen();
  app_.director.closeInput();
}

void ChooseGameScreen::back() {
  parts_.hideBigCursor();
  closeChooseGameScreen();
  easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 0}}, SelectionParts::kSlideMs);
  fadeOutGameTitle();
  app_.groups.chooseGameButtons->x = SelectionParts::kParkedX;
  destroyChooseGameButtons();
  app_.selectScreen().selectAnimation1();
  app_.director.closeInput();
  app_.director.show(Screen::Select);
}

std::vector<CursorTarget> ChooseGameScreen::cursorTargets() {
  std::vector<CursorTarget> targets;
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
