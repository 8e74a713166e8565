#pragma once
// The five games as data: one row each of everything that differs between them, so adding a game
// is a row here and its assets. A row is found by its `gameplayMatch` code, the choice the
// choose-game screen records.
#include <array>
#include <vector>

#include "app/audio/sounds.h"

namespace flindle {

// The numbers games (`gameplayType` 1) and the picture games (2).
enum class GameFamily { Numbers = 1, Pictures = 2 };

// How a deck pairs its cards.
enum class Pairing {
  SameNumber,     // a digit with the same digit
  NumberToGroup,  // a digit with a group of that many items
  GroupToGroup,   // two groups of different items, the same count
  SamePicture,    // one picture twice
  SameColour,     // two different pictures of one colour group
};

// What a game says before its first board: three lines, the middle one alone when short.
struct Instruction {
  const char* topLine;
  const char* middleLine;
  const char* bottomLine;
};

struct GameMode {
  int code;  // `gameplayMatch`
  const char* name;
  GameFamily family;
  Pairing pairing;
  Instruction instruction;
  engine::SoundRef Sounds::*instructionVoice;
  double startMessageTime;  // the voice starts this long after the first line
  double messageTime;       // the first board follows this long after the last lines
  float messageY;           // the lines sit this much lower than their rests
  // The choose-game button: its name (also the remote cursor's target), picture, height from the
  // screen's middle (top to bottom), and the voice that names it.
  const char* button;
  const char* buttonPicture;
  float buttonDy;
  engine::SoundRef Sounds::*buttonVoice;
};

inline constexpr int kChooseGameVoiceChannel = 12;

const std::vector<GameMode>& gameModes();
// The row of a `gameplayMatch` code; a code no row has reads as the nearest row.
const GameMode& gameModeFor(int gameplayMatch);
// A family's games in the order their buttons stand, top to bottom.
std::vector<const GameMode*> gameModesOf(GameFamily family);

}  // namespace flindle
