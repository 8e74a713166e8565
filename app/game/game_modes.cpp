/*
 * Holds the constant table of the five games and answers two questions from it: which voice clips
 * the rows name, and which games belong to a family in button order. Both helpers walk the one
 * table behind gameModes(). Callers are handed pointers into it, and a fresh GameOptions points at
 * its first row, so rows must keep their addresses for the whole run.
 */
#include "app/game/game_modes.h"

#include <algorithm>

namespace flindle {

// Built on the first call and kept until the program ends, so it can be used from other
// initialisers whatever their order. The row put first is also the default game of GameOptions.
const std::vector<GameMode>& gameModes() {
  // A row with just a middle line has startMessageTime 1600: GameStart fades that line in at 1300
  // ms, so the voice follows 300 ms later. Rows with a top line use 0 and speak as it appears.
  static const std::vector<GameMode> modes = {
      {.name = "numbers",
       .family = GameFamily::Numbers,
       .pairing = Pairing::SameNumber,
       .instruction = {"", "Match the number cards!", ""},
       .instructionClip = "numbersInstructions",
       .startMessageTime = 1600,
       .messageTime = 1800,
       .messageY = 24,
       .button = "numChosen",
       .buttonPicture = "numbersGameButton.png",
       .buttonDy = 115,
       .buttonClip = "numbers"},
      {.name = "numbers & groups",
       .family = GameFamily::Numbers,
       .pairing = Pairing::NumberToGroup,
       .instruction = {"Match the number card", "to the picture card with", "the same number of items!"},
       .instructionClip = "numbersAndGroupsInstructions",
       .startMessageTime = 0,
       .messageTime = 2600,
       .messageY = 24,
       .button = "numGroupChosen",
       .buttonPicture = "numbersAndGroupsGameButton.png",
       .buttonDy = 15,
       .buttonClip = "numbersAndGroups"},
      {.name = "groups",
       .family = GameFamily::Numbers,
       .pairing = Pairing::GroupToGroup,
       .instruction = {"Match picture cards", "that have the same", "number of items!"},
       .instructionClip = "groupsInstructions",
       .startMessageTime = 0,
       .messageTime = 1800,
       .messageY = 24,
       .button = "groupsChosen",
       .buttonPicture = "groupsGameButton.png",
       .buttonDy = -85,
       .buttonClip = "groups"},
      {.name = "pictures",
       .family = GameFamily::Pictures,
       .pairing = Pairing::SamePicture,
       .instruction = {"", "Match the picture cards!", ""},
       .instructionClip = "picturesInstructions",
       .startMessageTime = 1600,
       .messageTime = 1800,
       .messageY = 24,
       .button = "picturesChosen",
       .buttonPicture = "picturesGameButton.png",
       .buttonDy = -50,
       .buttonClip = "pictures"},
      {.name = "colors",
       .family = GameFamily::Pictures,
       .pairing = Pairing::SameColour,
       .instruction = {"Match picture cards", "that have the", "same color!"},
       .instructionClip = "sameColorsInstructions",
       .startMessageTime = 0,
       .messageTime = 1800,
       .messageY = 24,
       .button = "colorsChosen",
       .buttonPicture = "colorsGameButton.png",
       .buttonDy = 50,
       .buttonClip = "colors"},
  };
  return modes;
}

std::vector<std::string> gameVoiceClips() {
  std::vector<std::string> clips;
  for (const GameMode& mode : gameModes()) {
    // Both clip names must be set in each row, because a std::string cannot be built from a null
    // pointer.
    clips.push_back(mode.buttonClip);
    clips.push_back(mode.instructionClip);
  }
  return clips;
}

std::vector<const GameMode*> gameModesOf(GameFamily family) {
  std::vector<const GameMode*> games;
  for (const GameMode& mode : gameModes())
    if (mode.family == family) games.push_back(&mode);
  // A smaller buttonDy stands higher. The numbers rows are listed as 115, 15, -85 and so come out
  // reversed, with "groups" first; equal heights would keep their table order.
  std::stable_sort(games.begin(), games.end(),
                   [](const GameMode* a, const GameMode* b) { return a->buttonDy < b->buttonDy; });
  return games;
}

}  // namespace flindle
