#pragma once
// The dispatcher's rows for the choices on the selection screens, as data: which button (or remote
// cursor target) on which screen records which choice, the screen it leads to, and the voice that
// names the choice with its channel.
#include <array>

#include "app/audio/sounds.h"
#include "app/shell/screen.h"

namespace flindle {

enum class Choice { Type, Game, Range, Mode };

struct ChoiceRow {
  Screen state;              // the screen the choice is made on
  bool touchOnlyThere;       // false: a touch on the button counts whatever screen is up
  const char* button;        // the touched button's name
  const char* cursorTarget;  // the remote cursor's target for the same choice
  Choice choice;
  int value;  // gameplayType, gameplayMatch, gameplayRange or gameplayMode
  Screen next;
  engine::SoundRef Sounds::*voice;
  int channel;
};

inline const std::array<ChoiceRow, 12> kChoiceRows = {{
    {Screen::Select, true, "colors", "colors", Choice::Type, 1, Screen::Match, &Sounds::numbersButtonSound, 7},
    {Screen::Select, true, "shapes", "shapes", Choice::Type, 2, Screen::Match, &Sounds::picturesButtonSound, 7},
    {Screen::Match, false, "numChosen", "numChosen", Choice::Game, 1, Screen::Range, &Sounds::numButtonSound, 12},
    {Screen::Match, false, "numGroupChosen", "numGroupChosen", Choice::Game, 2, Screen::Range,
     &Sounds::numAndGroupButtonSound, 12},
    {Screen::Match, false, "groupsChosen", "groupsChosen", Choice::Game, 3, Screen::Range,
     &Sounds::groupAndGroupButtonSound, 12},
    {Screen::Range, true, "upToThree", "threeChosen", Choice::Range, 3, Screen::Mode, &Sounds::upToThreeSound, 12},
    {Screen::Range, true, "upToFive", "fiveChosen", Choice::Range, 5, Screen::Mode, &Sounds::upToFiveSound, 12},
    {Screen::Range, true, "upToTen", "tenChosen", Choice::Range, 10, Screen::Mode, &Sounds::upToTenSound, 12},
    {Screen::Match, false, "picturesChosen", "picturesChosen", Choice::Game, 4, Screen::Mode,
     &Sounds::picturesButtonSound, 12},
    {Screen::Match, false, "colorsChosen", "colorsChosen", Choice::Game, 5, Screen::Mode, &Sounds::colorsButtonSound,
     12},
    {Screen::Mode, false, "showMeChosen", "showMeChosen", Choice::Mode, 1, Screen::Game, &Sounds::showMeButtonSound,
     16},
    {Screen::Mode, false, "traditionalChosen", "traditionalChosen", Choice::Mode, 2, Screen::Game,
     &Sounds::traditionalButtonSound, 16},
}};

}  // namespace flindle
