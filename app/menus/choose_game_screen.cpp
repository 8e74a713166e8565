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

void ChooseGameScreen::loadChooseGameScreen() {
  SelectionParts::waitOffScreen(*app_.groups.chooseGameButtons, Side::Right);
}

void ChooseGameScreen::updateChooseGameButtons() {
  app_.selectScreen().destroySelectButtons();
  parts_.showHeading(gameTitle_, "chooseAGame.png", /*fadeIn=*/app_.director.isUp(Screen::Match));
  const std::vector<const GameMode*> games = gameModesOf(app_.game().options().family);
  std::vector<SelectionParts::ButtonSpec> buttons;
  for (const GameMode* game : games) buttons.push_back({game->buttonPicture, game->button, game->buttonDy});
  parts_.makeChooseButtons(gameButtons_, *app_.groups.chooseGameButtons, buttons);
  parts_.enterChooseScreen(Screen::Match, app_.groups.chooseGameButtons, games.front()->button, gameButtons_.front(),
                           SelectionParts::BackButton::FadeIn);
}

void ChooseGameScreen::closeChooseGameScreen() {
  DisplayGroups& groups = app_.groups;
  const Screen state = app_.director.current();
  if (state == Screen::Range || state == Screen::Mode) {
    parts_.slideOut(groups.chooseGameButtons, Side::Left, [this] { destroyChooseGameButtons(); });
    if (state == Screen::Range) {
      SelectionParts::park(*groups.chooseRangeButtons, Side::Right);
      app_.chooseRangeScreen().updateChooseRangeButtons();
    } else {
      SelectionParts::park(*groups.chooseModeButtons, Side::Right);
      app_.chooseModeScreen().updateChooseModeButtons();
    }
    return;
  }
  // Back to the select screen; the back action clears this screen away.
  easeTo(app_.engine(), groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}},
         SelectionParts::kPanelMs);
  groups.selectButtons->alpha = 0;
  app_.selectScreen().question()->alpha = 0;
  parts_.leaveChooseScreens();
}

void ChooseGameScreen::destroyChooseGameButtons() {
  parts_.removeButtons(gameButtons_);
  SelectionParts::park(*app_.groups.chooseGameButtons, app_.director.isUp(Screen::Mode) ? Side::Left : Side::Right);
}

bool ChooseGameScreen::press(const ButtonEvent& event) {
  return parts_.takeChoice(event, Screen::Match, [this](const ChoiceRow& row) { choose(row); });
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
  parts_.fadeOutBackButton();
  parts_.fadeOutHeading(gameTitle_);
  SelectionParts::park(*app_.groups.chooseGameButtons, Side::Right);
  destroyChooseGameButtons();
  app_.selectScreen().openSelectScreen();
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
