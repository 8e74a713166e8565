#pragma once
// The dispatcher's rows for the choices on the selection screens, as data: which button (or remote
// cursor target) on which screen records which choice, the screen it leads to, and the voice that
// names the choice with its channel. The choose-game rows come from the table of games.
#include <variant>
#include <vector>

#include "app/audio/sounds.h"
#include "app/game/game_options.h"
#include "app/shell/screen.h"

namespace flindle {

// The choice a row records: a family of games, a game, a range (3, 5 or 10) or a mode.
using ChoiceValue = std::variant<GameFamily, const GameMode*, int, PlayMode>;

struct ChoiceRow {
  Screen state;              // the screen the choice is made on
  bool touchOnlyThere;       // false: a touch on the button counts whatever screen is up
  const char* button;        // the touched button's name
  const char* cursorTarget;  // the remote cursor's target for the same choice
  ChoiceValue value;
  Screen next;
  engine::SoundRef Sounds::*voice;
  int channel;
};

const std::vector<ChoiceRow>& choiceRows();

}  // namespace flindle
