#pragma once
// The selection screens' choices, as data: which button (or remote cursor target) on which screen
// records which value, the screen it leads to, and the voice that names the choice with its
// channel. The choose-game rows come from the table of games. Each choose screen takes the rows of
// its own screen.
#include <variant>
#include <vector>

#include "app/game/game_options.h"
#include "app/shell/button_event.h"
#include "app/shell/screen.h"

namespace flindle {

class MenuServices;

// The choice a row records: a family of games, a game, a range (3, 5 or 10) or a mode.
using ChoiceValue = std::variant<GameFamily, const GameMode*, int, PlayMode>;

struct ChoiceRow {
  Screen state;              // the screen the choice is made on
  const char* button;        // the touched button's name
  const char* cursorTarget;  // the remote cursor's target for the same choice
  ChoiceValue value;
  Screen next;
  const char* voiceClip;  // a clip the sounds loaded at start-up
  int channel;
};

const std::vector<ChoiceRow>& choiceRows();

// The row of `screen` that the press chooses: a touch on its button, or buttonA (on a TV box also
// select) while the remote cursor rests on its target; null when none.
const ChoiceRow* chosenRow(MenuServices& app, const ButtonEvent& event, Screen screen);
// The choice's voice, then the click.
void announceChoice(MenuServices& app, const ChoiceRow& row);

}  // namespace flindle
