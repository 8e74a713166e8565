#pragma once
// The five games as data: one row each of everything that differs between them, so adding a game
// is a row here and its assets. The choose-game screen records the chosen row itself.
#include <string>
#include <vector>

namespace flindle {

// The numbers games and the picture games, the first choice on the select screen.
enum class GameFamily { Numbers, Pictures };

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
  const char* name;
  GameFamily family;
  Pairing pairing;
  Instruction instruction;
  const char* instructionClip;  // the spoken instruction, a clip under "Audio/"
  double startMessageTime;  // the voice starts this long after the first line
  double messageTime;       // the first board follows this long after the last lines
  float messageY;           // the lines sit this much lower than their rests
  // The choose-game button: its name (also the remote cursor's target), picture, height from the
  // screen's middle (top to bottom), and the clip of the voice that names it.
  const char* button;
  const char* buttonPicture;
  float buttonDy;
  const char* buttonClip;
};

inline constexpr int kChooseGameVoiceChannel = 12;

const std::vector<GameMode>& gameModes();
// Every clip the games' rows name, for the sounds to load once at start-up.
std::vector<std::string> gameVoiceClips();
// A family's games in the order their buttons stand, top to bottom.
std::vector<const GameMode*> gameModesOf(GameFamily family);

}  // namespace flindle
