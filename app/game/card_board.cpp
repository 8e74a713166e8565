/*
 * Deals each board: picks a layout, builds a deck of pairs, takes a window of it, spreads that
 * over the slots at random, then scales, centres and slides in the card group. `startBoards` sets
 * up a game and `addCards` makes each board, with `activateCards` opening it to input after a
 * delay. The records live in the shared `BoardState`, where card play reads and changes them. A
 * record stays in place while its view is swapped at each turn, so delayed steps look the card up
 * again by id.
 */
#include "app/game/card_board.h"

#include <algorithm>

#include "app/audio/sounds.h"
#include "app/game/board_fit.h"
#include "app/game/card_catalogue.h"
#include "app/game/game_modes.h"
#include "app/game/game_services.h"
#include "app/game/layouts.h"
#include "app/game/matching_game.h"
#include "app/shell/randomize_table.h"
#include "engine/input/event.h"

namespace flindle {

bool CardBoard::isTraditional() const { return app_.game().options().traditional(); }
bool CardBoard::isNumbersGame() const { return app_.game().options().numbersGames(); }

// The level order and the reward must be set before `addCards`, which reads both: the order for
// the layout, the reward for the music layers.
void CardBoard::startBoards() {
  BoardState& board = app_.game().boardState();
  // A new order of the six back designs for every game.
  for (int n = 6; n >= 2; --n)
    std::swap(board.cardBacks[static_cast<size_t>(n - 1)],
              board.cardBacks[static_cast<size_t>(app_.engine().random().between(1, n) - 1)]);
  // `addCards` moves this on before using it, so the first board shows the second entry of the
  // shuffled backs.
  board.currentBack = 1;
  board.layout = 0;
  app_.game().rewards().reward = 0;
  decideLevelOrder();
  addCards();
}

// Shuffles within each group but keeps the groups in sequence, so layouts of a later group never
// come before those of an earlier one. `group` is a copy, so drawing it empty leaves its source
// alone.
void CardBoard::decideLevelOrder() {
  BoardState& board = app_.game().boardState();
  board.levelOrder.clear();
  bool shortList = isNumbersGame() && app_.game().options().range.value_or(0) == 3;
  for (std::vector<int> group : levelGroups(shortList)) {
    while (!group.empty()) {
      int pick = app_.engine().random().between(0, static_cast<int>(group.size()) - 1);
      board.levelOrder.push_back(group[static_cast<size_t>(pick)]);
      group.erase(group.begin() + pick);
    }
  }
}

// Reads the front of the order without removing it, so another call gives the same layout until
// the order is changed elsewhere. Once the order is empty, the layout is drawn at random: 1–8 for
// numbers up to three, 9–17 otherwise.
int CardBoard::nextLayout() {
  const BoardState& board = app_.game().boardState();
  if (!board.levelOrder.empty()) return board.levelOrder.front();
  if (isNumbersGame() && app_.game().options().range.value_or(0) == 3) return app_.engine().random().between(1, 8);
  return app_.engine().random().between(9, 17);
}

void CardBoard::muteMusicLayers() {
  if (!app_.savedData.isOn("enableMusic")) return;
  // The layers already earned in this cycle of four stay audible.
  int reward = app_.game().rewards().reward;
  // With reward 0 channels 2, 3 and 4 are muted, with reward 1 only 3 and 4, and from reward 3 on
  // none.
  for (int layer = channel::kBass + reward; layer <= channel::kInstrument; ++layer)
    app_.engine().mixer().setVolume(layer, 0);
}

// Old callbacks and views go first, then the counters are reset, and only then is the new board
// dealt into a fresh group. The layout must be known before the cards are chosen and the board
// placed, and the slide needs the target that `placeBoard` works out.
void CardBoard::addCards() {
  BoardState& board = app_.game().boardState();
  muteMusicLayers();

  // Whatever is left of an earlier board ends here, its callbacks with it.
  lifetime_.reset();
  app_.game().play().stopFloat();
  if (board.peekButton) board.peekButton->removeSelf();
  board.peekButton = nullptr;
  if (app_.game().groups().cardGroup) app_.game().groups().cardGroup->removeSelf();
  app_.game().groups().cardGroup = app_.engine().display().newGroup();

  board.correctNum = 0;
  board.showAllCards = false;
  board.flipped = 0;
  board.timeToComplete = 0;
  board.turnedInPair = 0;
  board.pickedInPair = 0;

  board.layout = nextLayout();
  // Steps through 1–6 and wraps, 6 % 6 + 1 being 1, so neighbouring boards use different entries
  // of `cardBacks`.
  board.currentBack = board.currentBack % 6 + 1;
  board.backStarColour = kCardBackStarColours[static_cast<size_t>(board.currentBackDesign() - 1)];

  chooseLayout();
  placeBoard();
  if (isTraditional()) createPeekButton();
  board.automaticPeek = true;

  engine::Engine& engine = app_.engine();
  engine::Group& group = *app_.game().groups().cardGroup;
  // The start is set relative to the target, so the slide covers the same distance, `halfW` minus
  // `kSlideFromX`, wherever the board comes to rest.
  group.x = board.cardTransTargetX - app_.geometry.halfW + kSlideFromX;
  board.cardTrans = engine.tweens().to(app_.game().groups().cardGroup, {{engine::Property::X, board.cardTransTargetX}},
                                       {.time = kSlideMs, .easing = engine::Easing::OutExpo});

  // Outside the traditional game the cards turn face up while the board slides in. `flipAll` gives
  // them no tap handlers; these come with `activateCards`.
  if (!isTraditional()) {
    flipAll();
    board.showAllCards = true;
  }
  // The peek button exists only in the traditional game, hence the null check. On remote-driven
  // devices neither button is faded in, and a new peek button keeps its alpha of 0.
  if (!app_.isRemoteDriven()) {
    for (const engine::ImageRef& control : {app_.chrome.backButton, board.peekButton})
      if (control)
        engine.tweens().to(control, {{engine::Property::Alpha, 1}},
                           {.time = kSlideMs, .easing = engine::Easing::OutExpo});
  }

  // Until this fires the cards have no tap handlers and no key routing. The two optional hooks
  // below run at once, at the deal, and do not wait for it.
  engine.timers().after(
      kActivateAfterMs, [this] { activateCards(); }, owner());
  if (app_.game().startCountTime) app_.game().startCountTime();
  if (app_.game().boardDealt) app_.game().boardDealt();
}

// On remote-driven devices only the arrival notice waits a further 700 ms; taps and keys work
// straight away on both paths.
void CardBoard::activateCards() {
  if (app_.isRemoteDriven())
    app_.engine().timers().after(
        700, [this] { app_.director.arrived(Screen::Game); }, owner());
  else
    app_.director.arrived(Screen::Game);
  for (CardRecord& card : app_.game().boardState().cards) app_.game().play().giveTapHandler(card.id);
  routeKeysToCards();
}

// The target card is read when a key arrives, not when the listener is added, so the pick follows
// the cursor. The TV event's fields are copied into a `KeyEvent` so that `matchingTap` handles one
// form only.
void CardBoard::routeKeysToCards() {
  engine::Engine& engine = app_.engine();
  CardPlay& play = app_.game().play();
  if (app_.version.can.rawKeysToPlay) {
    engine.input().addKeyListener(
        [this, &play](const engine::KeyEvent& key) {
          return play.matchingTap(key, app_.game().boardState().targetCard);
        },
        owner());
  } else if (app_.deviceFlags.isTvBox) {
    engine.events().add(
        "onFTVKey",
        [this, &play](const engine::Event& event) {
          engine::KeyEvent key;
          key.keyName = event.fields.value("keyName", std::string());
          key.phase = event.fields.value("phase", std::string());
          return play.matchingTap(key, app_.game().boardState().targetCard);
        },
        owner());
  }
}

// Sets the group's scale and height directly but only records the horizontal target, because
// `addCards` slides to it and `relayout` redirects a slide that may still be running. The layout
// must have at least one slot, since the bounds start from the first.
void CardBoard::placeBoard() {
  BoardState& board = app_.game().boardState();
  const std::vector<SlotPosition>& slots = layoutSlots(board.layout);
  float xMin = slots[0].x, xMax = slots[0].x, yMin = slots[0].y, yMax = slots[0].y;
  for (const SlotPosition& slot : slots) {
    xMin = std::min(xMin, slot.x);
    xMax = std::max(xMax, slot.x);
    yMin = std::min(yMin, slot.y);
    yMax = std::max(yMax, slot.y);
  }
  // The board is centred on its cards' bounds as dealt; cards keep their slot coordinates, so a
  // floating or hopping card does not move the others.
  float centreX = (xMin + xMax) / 2, centreY = (yMin + yMax) / 2;
  // Layouts 13 and 17 stand 10 units lower than the screen's middle when they are not scaled.
  BoardPlacement asLaidOut{1, app_.geometry.halfW,
                           app_.geometry.halfH + ((board.layout == 13 || board.layout == 17) ? 10.0f : 0.0f)};
  BoardPlacement placed = asLaidOut;
  if (!app_.isRemoteDriven()) {
    // Slots are card centres, so the outer bounds reach half a card further on each side.
    engine::Bounds cards{xMin - kCardWidth / 2, yMin - kCardHeight / 2, xMax + kCardWidth / 2, yMax + kCardHeight / 2,
                         false};
    placed = fitBoard(app_.geometry, cards, kCardWidth, cornerButtons(), asLaidOut);
  }
  engine::Group& group = *app_.game().groups().cardGroup;
  group.xScale = group.yScale = placed.scale;
  // Solves for the group position that puts the cards' middle on the wanted point. With middle
  // 100, scale 1.5 and wanted point 240 the group goes to 90, and 90 + 100 × 1.5 is 240.
  board.cardTransTargetX = placed.centreX - centreX * placed.scale;
  group.y = placed.centreY - centreY * placed.scale;
}

namespace {
// The peek button's middle, and half its turned picture's bounds.
constexpr float kPeekHalfW = 33.5f, kPeekHalfH = 35.5f;
// Worked out from the geometry alone, so the position can be had before the button exists and for
// an earlier screen size.
float peekX(const ScreenGeometry& g) { return g.screenEdgeX - g.cornerInset(9.5f) - kPeekHalfW; }
float peekY(const ScreenGeometry& g) { return g.screenOriginY + g.cornerInset(0.5f) + kPeekHalfH; }
}  // namespace

std::vector<engine::Bounds> CardBoard::cornerButtons() const {
  std::vector<engine::Bounds> buttons;
  if (const engine::ImageRef& back = app_.chrome.backButton) buttons.push_back(back->contentBounds());
  // The peek button's room is computed because `addCards` places the board before creating the
  // button. It is kept clear in every game, also where the button is not shown.
  const float x = peekX(app_.geometry), y = peekY(app_.geometry);
  buttons.push_back({x - kPeekHalfW, y - kPeekHalfH, x + kPeekHalfW, y + kPeekHalfH, false});
  return buttons;
}

// `before` is the geometry the board was last placed with. The button moves by the difference
// between its old and new rest positions, so its offset from that rest position is kept.
void CardBoard::relayout(const ScreenGeometry& before) {
  engine::Tweens& tweens = app_.engine().tweens();
  const engine::ImageRef& peek = app_.game().boardState().peekButton;
  if (peek && !peek->isRemoved()) {
    tweens.shift(*peek, engine::Property::X, peekX(app_.geometry) - peekX(before));
    tweens.shift(*peek, engine::Property::Y, peekY(app_.geometry) - peekY(before));
  }
  // A phone turned back to landscape, or a page resized: the board takes the room it now has.
  const engine::GroupRef& group = app_.game().groups().cardGroup;
  if (!group || group->isRemoved() || app_.game().boardState().cards.empty()) return;
  // Must be read before `placeBoard` overwrites it, as `retarget` needs both the old and the new
  // rest position.
  const float restX = app_.game().boardState().cardTransTargetX;
  placeBoard();
  tweens.retarget(*group, engine::Property::X, restX, app_.game().boardState().cardTransTargetX);
}

void CardBoard::createPeekButton() {
  BoardState& board = app_.game().boardState();
  const ScreenGeometry& g = app_.geometry;
  board.peekButton = app_.engine().display().newImage(nullptr, "Images/UI/peekButton.png", 53, 59);
  board.peekButton->name = "peekButton";
  board.peekButton->x = peekX(g);
  board.peekButton->y = peekY(g);
  // Turned by 15 degrees, the 53 by 59 picture spans about 66 by 71, which is what `kPeekHalfW`
  // and `kPeekHalfH` make room for.
  board.peekButton->rotation = -15;
  // Starts invisible; `addCards` fades it in along with the slide.
  board.peekButton->alpha = 0;
  board.peekButton->setTouchListener(
      [this](const engine::TouchEvent& event) { return app_.game().peek ? app_.game().peek(event) : false; });
}

// The offset must be even so that the window starts on the first card of a pair; an odd one would
// split a pair at each end. With 20 entries and 6 cards it is an even number from 0 to 14. A deck
// no longer than the board gives 0, which also ends the loop.
int CardBoard::randomEvenOffset(int deckLength, int cardCount) {
  int offset;
  do offset = app_.engine().random().between(0, std::max(0, deckLength - cardCount));
  while (offset % 2 != 0);
  return offset;
}

void CardBoard::chooseLayout() {
  BoardState& board = app_.game().boardState();
  // Set before `chooseCards`, which derives the number of pairs from it.
  board.numCards = layoutCardCount(board.layout);
  board.deck.clear();
  chooseCards();

  const int deckLength = static_cast<int>(board.deck.size());
  const int n = board.numCards;
  const int range = app_.game().options().range.value_or(0);
  // A layout's fixed window counts only in the numbers game and only while the level order lasts;
  // after that the window is random.
  std::optional<int> fixed = fixedWindowOffset(board.layout);
  if (isNumbersGame() && !board.levelOrder.empty() && fixed)
    board.deckWindowStart = *fixed;
  else
    board.deckWindowStart = randomEvenOffset(deckLength, n);
  // Up to three, the window starts at the deck's beginning. Up to five, a fixed offset may lie too
  // far along: with 10 entries and 6 cards an offset of 6 exceeds 4 and is drawn again from 0, 2
  // or 4.
  if (isNumbersGame() && range == 3)
    board.deckWindowStart = 0;
  else if (isNumbersGame() && range == 5 && board.deckWindowStart > deckLength - n)
    board.deckWindowStart = randomEvenOffset(deckLength, n);

  // The window has to lie wholly inside the deck, so start plus `n` must not exceed its length.
  std::vector<DeckEntry> window(board.deck.begin() + board.deckWindowStart,
                                board.deck.begin() + board.deckWindowStart + n);
  const std::vector<SlotPosition>& slots = layoutSlots(board.layout);
  Sounds& sounds = app_.sounds();
  // Fresh records clear the face, flipping, selected and removing flags of the previous board.
  board.cards.assign(static_cast<size_t>(n), CardRecord{});
  for (int k = n; k >= 1; --k) {
    // Each entry is erased once drawn, so the window lands on the slots in random order with both
    // halves of every pair present.
    int pick = app_.engine().random().between(0, static_cast<int>(window.size()) - 1);
    const DeckEntry entry = window[static_cast<size_t>(pick)];
    window.erase(window.begin() + pick);

    CardRecord& card = *board.card(k);
    card.id = k;
    card.count = entry.count;
    card.pictureName = entry.pictureName;
    card.kind = entry.kind;
    card.item = entry.item;
    card.pair = entry.pair;
    switch (entry.kind) {
      case CardKind::Number: card.sound = sounds.numberWord(entry.count); break;
      case CardKind::Picture: card.sound = sounds.cardSound(entry.pictureName); break;
      case CardKind::Group: {
        const std::string& itemName = app_.cardCatalogue().item(entry.item).name;
        // A single item is named in the singular, larger groups in the plural, which is null for
        // an item without one.
        card.sound = entry.count == 1 ? sounds.cardSound(itemName) : sounds.cardPluralSound(itemName);
        break;
      }
    }
    const SlotPosition& slot = slots[static_cast<size_t>(k - 1)];
    card.origX = slot.x;
    card.origY = slot.y;
    card.initY = slot.y;
    engine::ObjectRef back = faces_.drawBack(*app_.game().groups().cardGroup, board.currentBackDesign());
    back->x = slot.x;
    back->y = slot.y;
    back->name = "card" + std::to_string(k);
    back->id = k;
    card.view = back;
  }
}

// Draws again until the item is new, so no item appears twice among one deck's groups. The
// catalogue must hold more items than are already used or the loop cannot end; ten pairs of groups
// need 20.
int CardBoard::drawUnusedItem(std::vector<int>& used) {
  int count = static_cast<int>(app_.cardCatalogue().itemCount());
  int item;
  do item = app_.engine().random().between(1, count);
  while (std::find(used.begin(), used.end(), item) != used.end());
  used.push_back(item);
  return item;
}

// Pushes the two cards of a pair one after the other, which the even window offset relies on. Both
// get the same `pair` number, counted from 1.
void CardBoard::chooseCards() {
  BoardState& board = app_.game().boardState();
  CardCatalogue& catalogue = app_.cardCatalogue();
  engine::Engine& engine = app_.engine();
  const Pairing pairing = app_.game().options().game->pairing;
  if (isNumbersGame()) {
    for (int pass = 0; pass < 2; ++pass)
      for (std::vector<int>* list :
           {&catalogue.numberOptionCardsThree, &catalogue.numberOptionCardsFive, &catalogue.numberOptionCardsTen})
        randomizeTable(engine, *list);
    const int range = app_.game().options().range.value_or(3);
    const std::vector<int>& numbers = catalogue.numberList(range);
    std::vector<int> used;
    // Stops at the shorter of the range and the list, so a short list gives fewer pairs and no
    // read past its end.
    for (int i = 1; i <= range && i <= static_cast<int>(numbers.size()); ++i) {
      int count = numbers[static_cast<size_t>(i - 1)];
      DeckEntry digit{count, {}, CardKind::Number, 0, i};
      if (pairing == Pairing::SameNumber) {
        board.deck.push_back(digit);
        board.deck.push_back(digit);
      } else if (pairing == Pairing::NumberToGroup) {
        board.deck.push_back(digit);
        // The group matches the digit by count; its item is free, so it is drawn from those not
        // used yet.
        board.deck.push_back({count, {}, CardKind::Group, drawUnusedItem(used), i});
      } else {
        board.deck.push_back({count, {}, CardKind::Group, drawUnusedItem(used), i});
        board.deck.push_back({count, {}, CardKind::Group, drawUnusedItem(used), i});
      }
    }
  } else {
    randomizeTable(engine, catalogue.pictureCards);
    randomizeTable(engine, catalogue.pictureCards);
    for (int i = 1; i <= static_cast<int>(catalogue.pictureCards.size()); ++i) {
      const ColourGroup& group = catalogue.pictureCards[static_cast<size_t>(i - 1)];
      int last = static_cast<int>(group.size()) - 1;
      int first = engine.random().between(0, last);
      int second = first;
      // A same-colour pair needs two different pictures, so the group must have at least two or
      // this never ends. Otherwise `second` stays equal to `first` and the pair shows one picture
      // twice.
      if (pairing == Pairing::SameColour)
        while (second == first) second = engine.random().between(0, last);
      board.deck.push_back({0, group[static_cast<size_t>(first)].name, CardKind::Picture, 0, i});
      board.deck.push_back({0, group[static_cast<size_t>(second)].name, CardKind::Picture, 0, i});
    }
  }
  // Counted from the board and not from the deck, which may be longer: 6 cards make 3 pairs.
  board.totalPairs = board.numCards / 2;
}

// Copies place, alpha and scale before the old view goes, so a card swapped in the middle of a
// turn stays as narrow as it was and can widen from there. Rotation is not carried over, so a
// tilted card comes back straight.
void CardBoard::replaceView(CardRecord& card, const engine::ObjectRef& view) {
  if (card.view) {
    view->x = card.view->x;
    view->y = card.view->y;
    view->alpha = card.view->alpha;
    view->xScale = card.view->xScale;
    view->yScale = card.view->yScale;
    card.view->removeSelf();
  }
  view->rotation = 0;
  view->name = "card" + std::to_string(card.id);
  view->id = card.id;
  card.view = view;
  card.frame = 0;
  card.flipping = false;
  if (card.shadow) card.shadow->removeSelf();
  card.shadow = nullptr;
}

// An id outside the board is ignored, which matters for delayed callers whose board may have been
// cleared.
void CardBoard::newCard(int id) {
  CardRecord* card = app_.game().boardState().card(id);
  if (!card) return;
  replaceView(*card, faces_.drawFace(*app_.game().groups().cardGroup, *card));
  card->face = true;
}

void CardBoard::showBack(int id) {
  CardRecord* card = app_.game().boardState().card(id);
  if (!card) return;
  replaceView(*card, faces_.drawBack(*app_.game().groups().cardGroup, app_.game().boardState().currentBackDesign()));
  card->face = false;
}

// Turns up the cards that are face down and at rest. Hidden, picked, removing, already open or
// turning cards are skipped, so a second call during the turn does not start it twice.
void CardBoard::flipAll() {
  BoardState& board = app_.game().boardState();
  CardPlay& play = app_.game().play();
  const double half = app_.game().timing().timeToFlip;
  for (int id = static_cast<int>(board.cards.size()); id >= 1; --id) {
    CardRecord& card = *board.card(id);
    bool picked = std::find(board.chosen.begin(), board.chosen.end(), id) != board.chosen.end();
    if (card.view->alpha == 0 || picked || card.removing || card.face || card.flipping) continue;
    // Stays set until `replaceView` clears it at the half-way swap.
    card.flipping = true;
    play.takeTapHandler(id);
    // The card narrows to 0.01, swaps to its face and widens again. The check in between covers a
    // card taken away during the first half. The last step fetches the view anew, because
    // `newCard` has replaced the one the first step narrowed.
    app_.engine().play(engine::Sequence()
                           .step(play.cardStep(id, {{engine::Property::XScale, 0.01f}},
                                               {.time = half, .easing = engine::Easing::OutExpo}))
                           .onlyIf([this, id] {
                             const CardRecord* turned = app_.game().boardState().card(id);
                             return turned && !turned->removing;
                           })
                           .call([this, id] {
                             newCard(id);
                             // Gives back the handler taken before the turn, only in the
                             // traditional game.
                             if (isTraditional()) app_.game().play().giveTapHandler(id);
                           })
                           .step([this, id, half](engine::SequenceStep& step) {
                             step.tween(app_.game().boardState().card(id)->view, {{engine::Property::XScale, 1}},
                                        {.time = half, .easing = engine::Easing::OutExpo});
                           }),
                       owner());
  }
}

// Stops all movement but leaves the cards and their records where they are, unlike `clearBoard`.
// Views and shadows are separate objects, so the tweens of each are cancelled.
void CardBoard::freeze() {
  lifetime_.reset();
  app_.game().play().stopFloat();
  engine::Tweens& tweens = app_.engine().tweens();
  for (CardRecord& card : app_.game().boardState().cards) {
    if (card.view) tweens.cancelAll(card.view.get());
    if (card.shadow) tweens.cancelAll(card.shadow.get());
  }
}

// Ends pending callbacks before the records they look up are gone. The level order, the back
// counter and the reward are kept, so a following `addCards` carries on the same game.
void CardBoard::clearBoard() {
  BoardState& board = app_.game().boardState();
  lifetime_.reset();
  app_.game().play().stopFloat();
  for (CardRecord& card : board.cards) {
    if (card.shadow) card.shadow->removeSelf();
    if (card.view) card.view->removeSelf();
  }
  board.cards.clear();
  board.deck.clear();
  board.chosen.clear();
  board.floaters.clear();
  if (board.peekButton) board.peekButton->removeSelf();
  board.peekButton = nullptr;
  // The removed group stays referenced; `relayout` therefore checks for removal and for an empty
  // card list.
  if (app_.game().groups().cardGroup) app_.game().groups().cardGroup->removeSelf();
}

}  // namespace flindle
