#pragma once
// The matching game's parts as one subsystem of the App: dealing boards, card play, the peek and
// idle hints, the game's start and close, the reward after each board and the star bursts, with
// the hand-over to the cursor (a later part) as a hook.
#include <functional>

#include "app/game/board_state.h"
#include "app/game/card_board.h"
#include "app/game/card_play.h"
#include "app/game/game_options.h"
#include "app/game/game_start.h"
#include "app/game/game_values.h"
#include "app/game/hints.h"
#include "app/game/particles.h"
#include "app/game/reward.h"

namespace flindle {

class GameServices;

class MatchingGame {
 public:
  explicit MatchingGame(GameServices& app);

  CardBoard& board() { return board_; }
  CardPlay& play() { return play_; }
  Hints& hints() { return hints_; }
  GameStart& gameStart() { return gameStart_; }
  Reward& reward() { return reward_; }
  Particles& particles() { return particles_; }
  // The choices the game plays by, recorded by the selection screens.
  GameOptions& options() { return options_; }
  const GameOptions& options() const { return options_; }
  // The board being played: its cards, picks, deck and hint flags.
  BoardState& boardState() { return boardState_; }
  const BoardState& boardState() const { return boardState_; }
  GameTiming& timing() { return timing_; }
  AnimationValues& animation() { return animation_; }
  RewardValues& rewards() { return rewards_; }
  VoiceChannels& channels() { return channels_; }
  TextLines& textLines() { return textLines_; }
  GameGroups& groups() { return groups_; }

  // Starts a game with these options straight away, as the instruction does when it ends: state
  // "game", the music, a new back order and level order, and the first board.
  void begin(const GameOptions& options);

  // Hand-overs between the parts; tests may replace them. The defaults are the parts' own.
  std::function<void()> goodJobSequence;                // the board is complete
  std::function<void()> showCursor;                     // remote devices: cursor back, controls active
  std::function<void()> hideCursor;                     // leaving the game
  std::function<void()> boardDealt;                     // remote devices: the cursor's first placement
  std::function<void()> pickedByKey;                    // remote devices: a pick fades the cursor out
  std::function<bool(const engine::TouchEvent&)> peek;  // the peek button's handler
  std::function<void()> startCountTime, stopCountTime;  // the idle counter
  std::function<void()> selectEntrance;                 // the game has gone: the select screen comes in

 private:
  GameServices& app_;
  GameOptions options_;
  BoardState boardState_;
  GameTiming timing_;
  AnimationValues animation_;
  RewardValues rewards_;
  VoiceChannels channels_;
  TextLines textLines_;
  GameGroups groups_;
  CardBoard board_;
  CardPlay play_;
  Hints hints_;
  GameStart gameStart_;
  Reward reward_;
  Particles particles_;
};

}  // namespace flindle
