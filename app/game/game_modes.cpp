#include "app/game/game_modes.h"

#include <algorithm>

namespace flindle {

const std::vector<GameMode>& gameModes() {
  static const std::vector<GameMode> modes = {
      {1, "numbers", GameFamily::Numbers, Pairing::SameNumber, {"", "Match the number cards!", ""},
       &Sounds::numbersInstructionSound, 1600, 1800, 24, "numChosen", "numbersGameButton.png", 115,
       &Sounds::numButtonSound},
      {2, "numbers & groups", GameFamily::Numbers, Pairing::NumberToGroup,
       {"Match the number card", "to the picture card with", "the same number of items!"},
       &Sounds::numAndGroupsInstructionSound, 0, 2600, 24, "numGroupChosen", "numbersAndGroupsGameButton.png", 15,
       &Sounds::numAndGroupButtonSound},
      {3, "groups", GameFamily::Numbers, Pairing::GroupToGroup,
       {"Match picture cards", "that have the same", "number of items!"}, &Sounds::groupsInstructionSound, 0, 1800,
       24, "groupsChosen", "groupsGameButton.png", -85, &Sounds::groupAndGroupButtonSound},
      {4, "pictures", GameFamily::Pictures, Pairing::SamePicture, {"", "Match the picture cards!", ""},
       &Sounds::picturesInstructionSound, 1600, 1800, 24, "picturesChosen", "picturesGameButton.png", -50,
       &Sounds::picturesButtonSound},
      {5, "colors", GameFamily::Pictures, Pairing::SameColour, {"Match picture cards", "that have the", "same color!"},
       &Sounds::colorsInstructionSound, 0, 1800, 24, "colorsChosen", "colorsGameButton.png", 50,
       &Sounds::colorsButtonSound},
  };
  return modes;
}

const GameMode& gameModeFor(int gameplayMatch) {
  const std::vector<GameMode>& modes = gameModes();
  auto row = std::find_if(modes.begin(), modes.end(), [&](const GameMode& m) { return m.code == gameplayMatch; });
  if (row != modes.end()) return *row;
  return gameplayMatch < modes.front().code ? modes.front() : modes.back();
}

std::vector<const GameMode*> gameModesOf(GameFamily family) {
  std::vector<const GameMode*> games;
  for (const GameMode& mode : gameModes())
    if (mode.family == family) games.push_back(&mode);
  std::stable_sort(games.begin(), games.end(), [](const GameMode* a, const GameMode* b) { return a->buttonDy < b->buttonDy; });
  return games;
}

}  // namespace flindle
