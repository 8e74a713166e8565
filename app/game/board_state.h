#pragma once
// The state of the board being played: the card records, the picked-card queue, the deck, the
// level order, the card backs and the hint flags that card play arms and disarms.
#include <array>
#include <string>
#include <vector>

#include "app/game/game_values.h"
#include "engine/anim/frame_listeners.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/mixer.h"
#include "engine/display/display_object.h"
#include "engine/display/image.h"

namespace flindle {

// What a card shows: a digit, a catalogue picture, or a group of `count` copies of an item.
enum class CardKind { Number, Picture, Group };

// One entry of the deck; entries 2k−1 and 2k form pair k.
struct DeckEntry {
  int count = 0;            // digit and group cards
  std::string pictureName;  // picture cards
  CardKind kind = CardKind::Number;
  int item = 0;  // group cards: position 1–33 of the countable items
  int pair = 0;
};

// A card on the board. The record stays put while its picture on screen (`view`) is replaced at
// each turn; position, alpha and scale live on the view.
struct CardRecord {
  int id = 0;  // slot number 1–N
  int count = 0;
  std::string pictureName;
  CardKind kind = CardKind::Number;
  int item = 0;
  int pair = 0;
  engine::SoundRef sound;
  bool face = false;
  bool flipping = false;
  bool removing = false;
  bool selected = false;
  int frame = 0;
  float origX = 0, origY = 0, initY = 0;
  engine::ObjectRef view;
  engine::ImageRef shadow;
  // The show-me wiggle: start (ms since start-up), duration (0 = still), angular speed (degrees per
  // ms), and the rotation and position it comes to rest at.
  double wiggleStart = 0, wiggleDuration = 0;
  float wiggleSpeed = 0, restRotation = 0, restX = 0, restY = 0;
};

// Star colour of each card-back design 1–6.
inline constexpr std::array<RgbColor, 6> kCardBackStarColours = {RgbColor{137, 159, 10}, RgbColor{255, 167, 213},
                                                                 RgbColor{54, 184, 234}, RgbColor{255, 167, 213},
                                                                 RgbColor{255, 129, 0},  RgbColor{255, 129, 0}};

struct BoardState {
  std::vector<CardRecord> cards;  // card id i at index i − 1
  std::vector<int> chosen;        // picked, unresolved card ids in tap order
  std::vector<int> floaters;
  std::vector<DeckEntry> deck;  // the deck lists (name, picture, pair), one record per entry
  std::vector<int> levelOrder;
  std::array<int, 6> cardBacks = {1, 2, 3, 4, 5, 6};
  int currentBack = 1;
  RgbColor backStarColour = kCardBackStarColours[0];  // the stars of the current back's design
  int layout = 0;
  int numCards = 0;
  int totalPairs = 0;
  int correctNum = 0;
  int turnedInPair = 2;
  int pickedInPair = 0;
  int deckWindowStart = 0;  // the deck entry the board's window of pairs starts at
  // Hints, armed and disarmed by play; the idle counter reads them.
  bool showAllCards = false;
  bool automaticPeek = false;
  int timeToComplete = 0;
  int flipped = 0;
  double showCardsDelay = 0;
  engine::TimerId automaticPeekTimer = 0;
  engine::TimerId showAgainTimer = 0;
  int prevWiggle = 0;  // slot hinted last; kept from board to board so no slot is hinted twice running
  int wiggler = 0;     // slot of the wiggling card, 0 when none
  double animPrevTime = 0;
  // The board's slide-in, cut short by a tap.
  engine::TweenId cardTrans = 0;
  float cardTransTargetX = 0;
  engine::ImageRef peekButton;
  int targetCard = 0;  // the card under the in-game cursor, for key picks

  CardRecord* card(int id) {
    return id >= 1 && id <= static_cast<int>(cards.size()) ? &cards[static_cast<size_t>(id - 1)] : nullptr;
  }
  int currentBackDesign() const { return cardBacks[static_cast<size_t>(currentBack - 1)]; }
};

}  // namespace flindle
