#pragma once
// The matching game's parts as one subsystem of the App: dealing boards, card play and the star
// bursts, with the hand-overs to the parts that come later (hints, cursor, reward) as hooks.
#include <functional>

#include "app/game/card_board.h"
#include "app/game/card_play.h"
#include "app/game/particles.h"
#include "app/shell/shared_state.h"

namespace flindle {

class App;

class MatchingGame {
 public:
  explicit MatchingGame(App& app);

  CardBoard& board() { return board_; }
  CardPlay& play() { return play_; }
  Particles& particles() { return particles_; }

  // Starts a game with these options straight away, as the mode screen does after the
  // instruction: state "game", a new back order and level order, and the first board.
  void begin(const GameOptions& options);

  // Hand-overs to later parts. Defaults keep a game playable on its own.
  std::function<void()> goodJobSequence;                      // the board is complete
  std::function<void()> showCursor;                           // remote devices: cursor back, controls active
  std::function<bool(const engine::TouchEvent&)> peek;        // the peek button's handler
  std::function<void()> startCountTime, stopCountTime;        // the idle counter

 private:
  // Until the reward sequence exists: count the board in its cycle of four and deal the next one
  // after the short praise's pause (50 ms, then 900 ms).
  static constexpr double kNextBoardMs = 950;
  void nextBoardWithoutReward();

  App& app_;
  CardBoard board_;
  CardPlay play_;
  Particles particles_;
};

}  // namespace flindle
