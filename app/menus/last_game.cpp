/*
 * Converts the current options to the form that is saved and back again. Reading back checks the
 * saved values against the table of games, the two mode names and the allowed ranges, and gives
 * nothing if one does not fit.
 */
#include "app/menus/last_game.h"

#include <cstring>

namespace flindle {

namespace {
// These strings are both written and compared, so changing one makes games saved with the old text
// unplayable.
const char* const kShowMe = "show me";
const char* const kTraditional = "traditional";
}  // namespace

LastGame lastGameOf(const GameOptions& options) {
  LastGame last;
  last.game = options.game ? options.game->name : "";
  if (options.numbersGames()) last.range = options.range;
  last.mode = options.traditional() ? kTraditional : kShowMe;
  return last;
}

std::optional<GameOptions> playableLastGame(const SavedData& saved) {
  const std::optional<LastGame> last = saved.lastGame();
  if (!last) return std::nullopt;
  GameOptions options;
  options.game = nullptr;
  for (const GameMode& game : gameModes())
    if (last->game == game.name) options.game = &game;
  if (!options.game) return std::nullopt;
  options.family = options.game->family;
  if (last->mode == kTraditional)
    options.mode = PlayMode::Traditional;
  else if (last->mode == kShowMe)
    options.mode = PlayMode::ShowMe;
  else
    return std::nullopt;
  // The range matters only for numbers games: a saved 4 rejects one of those, while a picture game
  // passes without a range.
  if (options.numbersGames()) {
    const std::optional<int> range = last->range;
    if (!range || (*range != 3 && *range != 5 && *range != 10)) return std::nullopt;
    options.range = range;
  }
  return options;
}

}  // namespace flindle
