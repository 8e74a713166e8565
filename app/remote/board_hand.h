#pragma once
// The pointing hand on the board of a remote-driven device: it rests on one card in play, moves
// with the direction keys by the layout's rows and columns, and marks the card a key press picks.
// Its key handler listens from the game's first deal to the game's close; the card handler comes
// after it, so a pick always takes the card the hand has just been put on. On "Ouya" the raw
// "buttonB" is both back and a picking key: the dispatcher, which listens from start-up, takes it
// first as back and closes input, so it never picks.
#include "app/remote/hand_moves.h"
#include "app/remote/key_route.h"
#include "engine/anim/tweens.h"

namespace flindle {

class GameServices;

class BoardHand {
 public:
  static constexpr double kFirstPlacementMs = 700, kFirstFadeMs = 700, kShowFadeMs = 100, kPickFadeMs = 100;

  // `bumpChannel`: the rotating channel of the bump, shared with the menu cursors.
  BoardHand(GameServices& app, int& bumpChannel);

  // A board has been dealt: the hand comes to slot 1 a little later; the first deal of a game
  // also starts the key tracking, which lasts until the game closes.
  void boardDealt();
  // A pick has settled: the hand goes to the first card in play and input opens.
  void showCursor();
  // A pick: the hand fades away until showCursor.
  void hideForPick();
  // Leaving the game: hidden at once, its fade cancelled, key tracking stopped.
  void closeGame();

  void trackCursor(const RemoteKey& key);
  // Puts the hand on a card by the placement rule: the lower edge right of centre, or the upper
  // edge of a raised card; `targetCard` becomes that card.
  void placeOn(int slot);

  int currentCardSelected() const { return currentCardSelected_; }
  KeyRoute& route() { return route_; }
  std::vector<HandSlot> slots() const;

 private:
  bool inPlay(int slot) const;
  GameServices& app_;
  int& bumpChannel_;
  KeyRoute route_;
  int currentCardSelected_ = 1;
  engine::TweenId cursorTransition_ = 0;
};

}  // namespace flindle
