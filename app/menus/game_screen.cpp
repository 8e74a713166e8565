/*
 * Leaves a running game for the select screen: input closes first, the sound fades while the board
 * and buttons go, and the menu music returns a second later. The board's layout is passed on to
 * the game's own board.
 */
#include "app/menus/game_screen.h"

#include "app/audio/loop_start.h"
#include "app/audio/sounds.h"
#include "app/game/card_board.h"
#include "app/game/matching_game.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

void GameScreen::relayout(const ScreenGeometry& before) { app_.game().board().relayout(before); }

void GameScreen::back() {
  engine::Engine& engine = app_.engine();
  app_.director.closeInput();
  if (app_.chrome.cursor) {
    engine.tweens().cancelAll(app_.chrome.cursor.get());
    app_.chrome.cursor->alpha = 0;
  }
  engine::Mixer& mixer = engine.mixer();
  for (int channel : {1, 2, 3, 4}) mixer.fadeOut(channel, 1000);
  // Waits as long as the fades above take, so the menu loop does not start over the game's sound.
  engine.timers().after(
      1000,
      [this] {
        // Asked when the timer fires, so a change of the music setting during that second still
        // counts.
        if (!app_.savedData.isOn("enableMusic")) return;
        engine::Mixer& m = app_.engine().mixer();
        // Channel 1 is left out, being the one the menu loop plays on.
        for (int channel : {6, 2, 3, 4}) m.stop(channel);
        playLoopFadingIn(m, app_.sounds().introMenuSound, 1, 1);
      },
      lifetime_);
  app_.director.show(Screen::Select);
  app_.menuHandOvers().closeGameScreen();
  easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, 700);
  if (app_.game().options().traditional())
    easeTo(engine, app_.game().boardState().peekButton, {{Property::Alpha, 0}}, 700);
  app_.menuHandOvers().stopCountTime();
  // Both groups are moved, whichever choose screens led to this game.
  easeTo(engine, app_.chooseGameScreen().group(), {{Property::X, 900}}, 700);
  easeTo(engine, app_.chooseModeScreen().group(), {{Property::X, 900}}, 700);
}

}  // namespace flindle
