#pragma once
// Dealing a board: the level order of a game, the deck of each of the five games, the window of
// pairs that fits the layout, the cards in their slots, and the board's entrance.
#include "app/game/board_state.h"
#include "app/game/card_faces.h"
#include "app/shell/screen_geometry.h"
#include "engine/base/lifetime.h"
#include "engine/display/geometry.h"

namespace flindle {

class GameServices;

class CardBoard {
 public:
  static constexpr double kActivateAfterMs = 550;
  static constexpr double kSlideMs = 700;
  static constexpr float kSlideFromX = 800;

  explicit CardBoard(GameServices& app) : app_(app), faces_(app) {}

  // Per game: a fresh back order, layout 0, reward 0, the level order, and the first board.
  void startBoards();
  void decideLevelOrder();
  void addCards();
  void chooseLayout();
  void chooseCards();
  // Makes the card's face its picture (face up), or its back in the current design (face down).
  void newCard(int id);
  void showBack(int id);
  // Turns every face-down card in play face up.
  void flipAll();
  // Removes the finished board: cards, deck, peek button, floaters and every pending callback.
  void clearBoard();
  // Ends every callback of the board and stops its cards where they are; the board stays drawn.
  void freeze();
  // The screen changed shape: the peek button keeps to its top right corner.
  void relayout(const ScreenGeometry& before);

  // Timers and listeners of the current board register with this; they end with the board.
  engine::Owner owner() const { return lifetime_; }
  bool isTraditional() const;
  bool isNumbersGame() const;

 private:
  void replaceView(CardRecord& card, const engine::ObjectRef& view);
  void muteMusicLayers();
  int nextLayout();
  int randomEvenOffset(int deckLength, int cardCount);
  int drawUnusedItem(std::vector<int>& used);
  void placeBoard();
  // Where the back and peek buttons stand, which a board scaled up keeps clear of.
  std::vector<engine::Bounds> cornerButtons() const;
  void createPeekButton();
  void activateCards();
  // Remote-driven builds pick the card under the cursor by key while the board lasts.
  void routeKeysToCards();

  GameServices& app_;
  CardFaces faces_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
