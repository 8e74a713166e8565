#pragma once
// The dispatcher's rows for the choices on the selection screens, as data: which button (or remote
// cursor target) on which screen records which choice, the screen it leads to, and the voice that
// names the choice with its channel. The choose-game rows come from the table of games.
#include <vector>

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

const std::vector<ChoiceRow>& choiceRows();

}  // namespace flindle
