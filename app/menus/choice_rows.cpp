/*
 * Keeps one table that ties buttons and cursor targets to a value and a next screen, and looks
 * presses up in it. chosenRow finds the row for a press and announceChoice voices it, while the
 * choose screens read the value and the next screen in their choose methods.
 */
#include "app/menus/choice_rows.h"

#include "app/audio/sounds.h"
#include "app/game/game_modes.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/menu_services.h"

namespace flindle {

const std::vector<ChoiceRow>& choiceRows() {
  // Built on the first call and unchanged afterwards, so the row pointers that chosenRow hands out
  // stay valid.
  static const std::vector<ChoiceRow> rows = [] {
    // The kind of value must suit the screen, since the choose methods read it with std::get,
    // which throws on another kind: a game for Match, an int for Range, a PlayMode for Mode.
    std::vector<ChoiceRow> r = {
        {Screen::Select, "colors", "colors", GameFamily::Numbers, Screen::Match, "numbers", 7},
        {Screen::Select, "shapes", "shapes", GameFamily::Pictures, Screen::Match, "pictures", 7},
        {Screen::Range, "upToThree", "threeChosen", 3, Screen::Mode, "rangeButton1", 12},
        {Screen::Range, "upToFive", "fiveChosen", 5, Screen::Mode, "rangeButton2", 12},
        {Screen::Range, "upToTen", "tenChosen", 10, Screen::Mode, "rangeButton3", 12},
        {Screen::Mode, "showMeChosen", "showMeChosen", PlayMode::ShowMe, Screen::Game, "showMe", 16},
        {Screen::Mode, "traditionalChosen", "traditionalChosen", PlayMode::Traditional, Screen::Game,
         "flipIt3", 16},
    };
    // The numbers games ask for a range next; the picture games go straight to the mode.
    for (const GameMode& game : gameModes())
      r.push_back({Screen::Match, game.button, game.button, &game,
                   game.family == GameFamily::Numbers ? Screen::Range : Screen::Mode, game.buttonClip,
                   kChooseGameVoiceChannel});
    return r;
  }();
  return rows;
}

const ChoiceRow* chosenRow(MenuServices& app, const ButtonEvent& event, Screen screen) {
  const bool cursorKey =
      event.isKey("buttonA") || (app.deviceFlags.isTvBox && event.isKey("select"));
  for (const ChoiceRow& row : choiceRows()) {
    if (row.state != screen) continue;
    // On the range screen, a touch on "upToFive" and a cursor key with the cursor on "fiveChosen"
    // both give the row with value 5.
    if (event.touched(row.button) || (cursorKey && app.buttonDispatcher().currentCursorSelect() == row.cursorTarget))
      return &row;
  }
  return nullptr;
}

void announceChoice(MenuServices& app, const ChoiceRow& row) {
  MenuAudio& audio = app.buttonDispatcher().audio();
  audio.play(app.sounds().loadedClip(row.voiceClip), row.channel);
  audio.click();
}

}  // namespace flindle
