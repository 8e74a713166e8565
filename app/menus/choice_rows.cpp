#include "app/menus/choice_rows.h"

#include "app/game/game_modes.h"

namespace flindle {

const std::vector<ChoiceRow>& choiceRows() {
  static const std::vector<ChoiceRow> rows = [] {
    std::vector<ChoiceRow> r = {
        {Screen::Select, true, "colors", "colors", GameFamily::Numbers, Screen::Match, &Sounds::numbersButtonSound, 7},
        {Screen::Select, true, "shapes", "shapes", GameFamily::Pictures, Screen::Match, &Sounds::picturesButtonSound,
         7},
        {Screen::Range, true, "upToThree", "threeChosen", 3, Screen::Mode, &Sounds::upToThreeSound, 12},
        {Screen::Range, true, "upToFive", "fiveChosen", 5, Screen::Mode, &Sounds::upToFiveSound, 12},
        {Screen::Range, true, "upToTen", "tenChosen", 10, Screen::Mode, &Sounds::upToTenSound, 12},
        {Screen::Mode, false, "showMeChosen", "showMeChosen", PlayMode::ShowMe, Screen::Game,
         &Sounds::showMeButtonSound, 16},
        {Screen::Mode, false, "traditionalChosen", "traditionalChosen", PlayMode::Traditional, Screen::Game,
         &Sounds::traditionalButtonSound, 16},
    };
    // The numbers games ask for a range next; the picture games go straight to the mode.
    for (const GameMode& game : gameModes())
      r.push_back({Screen::Match, false, game.button, game.button, &game,
                   game.family == GameFamily::Numbers ? Screen::Range : Screen::Mode, game.buttonVoice,
                   kChooseGameVoiceChannel});
    return r;
  }();
  return rows;
}

}  // namespace flindle
