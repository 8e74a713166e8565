#pragma once
// The start and close of a game: the written and spoken instruction for the chosen game, the
// four-layer game music, the fresh back and level order with the first board, and the close that
// takes the board away whatever is under way and hands back to the selection screen.
#include <array>

#include "engine/base/lifetime.h"

namespace flindle {

class GameServices;

class GameStart {
 public:
  static constexpr double kLineFadeInMs = 1200;
  static constexpr double kSecondLinesAtMs = 1300;
  static constexpr double kLineFadeOutMs = 500;
  static constexpr double kFirstBoardAfterMs = 500;
  static constexpr double kSlideOutMs = 700;
  static constexpr float kSlideOutX = 900;
  static constexpr double kLeaveGameMs = 500;
  // Heights of the three lines as fractions of the content height.
  static constexpr std::array<float, 3> kLineDivisors = {3.4f, 2.4f, 1.875f};

  explicit GameStart(GameServices& app) : app_(app) {}

  // The game's opening, once the mode screen has slid out with the state "game": the
  // instruction's top line fades in and its voice is due.
  void showInstruction();
  // The instruction's second and third lines fade in and the menu music stops; the game starts
  // after the game's message time.
  void showLowerInstructionLines();
  void startGame();
  void startGameTimer();
  // The back action has left the game (state already "select").
  void closeGameScreen();

  // The four loops from the start, drums alone audible; with music switched on only.
  void startMusicLoops();

 private:
  GameServices& app_;
  engine::Lifetime lifetime_;  // the instruction, the music start and the close's hand-over
};

}  // namespace flindle
