/*
 * Carries a picked card from the tap or key press through turning, floating and comparing, to a
 * burst or back into play. `pick` adds the card to `chosen` and hands it to `turnUp` or
 * `pickFaceUp`; both end in `checkForMatch`, which compares once two cards have finished and goes
 * on to `cardWinHop` or `mismatch`. Separate counters for picked and turned cards let a third card
 * be picked while the first two still move. Animation steps look their card up again by id, and
 * timers and sequences are tied to the board's owner.
 */
#include "app/game/card_play.h"

#include <algorithm>
#include <cmath>

#include "app/audio/channel_pools.h"
#include "app/audio/loop_start.h"
#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"

namespace flindle {

namespace {
using engine::Easing;
using engine::Property;

bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
}  // namespace

bool CardPlay::isTraditional() const { return app_.game().options().traditional(); }
bool CardPlay::isChosen(int id) const { return contains(app_.game().boardState().chosen, id); }

// Callbacks set here capture card ids, which mean something only on the current board, so the
// timer takes the board's owner and ends with it.
void CardPlay::afterMs(double ms, std::function<void()> fn) {
  app_.engine().timers().after(ms, std::move(fn), app_.game().board().owner());
}

// Does nothing unless the build is remote-driven. The hook is tested when the timer fires, not
// when it is set, so it may be filled or emptied in between.
void CardPlay::showCursorAfter(double ms) {
  if (!app_.isRemoteDriven()) return;
  afterMs(ms, [this] {
    if (app_.game().showCursor) app_.game().showCursor();
  });
}

// The listener sits on the view, not on the record, and captures the id, so no pointer to a record
// is kept between touches.
void CardPlay::giveTapHandler(int id) {
  CardRecord* card = app_.game().boardState().card(id);
  if (!card || !card->view) return;
  card->view->setTouchListener([this, id](const engine::TouchEvent& event) { return matchingTap(id, event); });
}

void CardPlay::takeTapHandler(int id) {
  CardRecord* card = app_.game().boardState().card(id);
  if (card && card->view) card->view->setTouchListener(nullptr);
}

bool CardPlay::matchingTap(int id, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return false;
  pick(id);
  return false;
}

// Any key outside the ignored list picks the target card, provided the director's input is open
// and the event is a press.
bool CardPlay::matchingTap(const engine::KeyEvent& event, int targetCard) {
  static const char* const kIgnored[] = {"back", "left", "right", "up", "down", "buttonY", "mediaPlayPause", "menu"};
  if (!app_.director.inputOpen()) return false;
  if (event.phase != "began" && event.phase != "down") return false;
  for (const char* name : kIgnored)
    if (event.keyName == name) return false;
  CardRecord* card = app_.game().boardState().card(targetCard);
  // Only a card that holds its handler may be picked, by key as by touch.
  if (!card || !card->view || !card->view->hasTouchListener()) return false;
  pick(targetCard);
  return false;
}

// Shared by touch and key. It settles whatever is still moving, records the choice, and then
// starts the animation that leads to `checkForMatch`.
void CardPlay::pick(int id) {
  BoardState& board = app_.game().boardState();
  CardRecord* card = board.card(id);
  if (!card) return;
  engine::Engine& engine = app_.engine();
  // Input closes before anything else, so another key press is turned away by the `inputOpen` test
  // in `matchingTap`.
  if (app_.isRemoteDriven()) {
    app_.director.closeInput();
    if (app_.game().pickedByKey) app_.game().pickedByKey();
  }

  // A pick during the board's slide ends the slide at once: cancelling alone would leave the group
  // standing part way, so its x is set to the target.
  if (engine.tweens().isRunning(board.cardTrans)) {
    engine.tweens().cancel(board.cardTrans);
    app_.game().groups().cardGroup->x = board.cardTransTargetX;
  }
  // Runs 1, 2, 1, 2. A third card picked before the first two are compared counts as 1 again and
  // waits behind them in `chosen`.
  if (board.pickedInPair == 2) board.pickedInPair = 0;
  board.pickedInPair += 1;

  // The old shadow goes first because `addShadow` overwrites the reference without removing the
  // image. A face-down card in the traditional game gets its shadow later, in the middle of
  // `turnUp`.
  if (card->face || !isTraditional()) {
    removeShadow(*card);
    addShadow(*card);
  }
  board.chosen.push_back(id);
  // Shadow first, then card, so that the card ends up above its own shadow.
  if (card->shadow) card->shadow->toFront();
  card->view->toFront();

  if (board.flipped != 0 && isChosen(board.flipped)) engine.timers().cancel(board.showAgainTimer);
  // A pick counts as activity: it drops the pending hint and its timer, which `checkForMatch` sets
  // anew.
  board.automaticPeek = false;
  board.timeToComplete = 0;
  engine.timers().cancel(board.automaticPeekTimer);
  // Without its handler the card cannot be picked twice, by touch or by key, until
  // `giveTapHandler` restores it.
  takeTapHandler(id);

  // The partner is the last but one entry: with `chosen` at {4, 9}, card 4 stops floating and
  // settles upright at its `initY`. The settling takes as long as the two halves of the new card's
  // flip.
  if (board.pickedInPair == 2 && board.chosen.size() >= 2) {
    CardRecord* previous = board.card(board.chosen[board.chosen.size() - 2]);
    if (previous) {
      leaveFloaters(*previous);
      tweenCard(*previous, {{Property::Rotation, 0}, {Property::Y, previous->initY}},
                {.time = 2 * app_.game().timing().timeToFlip, .easing = Easing::OutExpo});
    }
  }
  if (!board.showAllCards)
    turnUp(id);
  else
    pickFaceUp(id);
}

// The flip is faked by narrowing the card to a sliver, swapping its drawing while it is too thin
// to see, and widening it again. The voice plays once the card is fully open, together with the
// jump to 1.5 scale.
void CardPlay::turnUp(int id) {
  const double half = app_.game().timing().timeToFlip;
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.flipSound, channel::kFlip);
  app_.engine().play(
      engine::Sequence()
          .step(cardStep(id, {{Property::XScale, 0.01f}}, {.time = half, .easing = Easing::OutExpo}))
          .call([this, id] {
            app_.game().board().newCard(id);
            CardRecord& shown = *app_.game().boardState().card(id);
            if (isTraditional()) addShadow(shown);
            if (shown.shadow) shown.shadow->toFront();
            shown.view->toFront();
          })
          .step(cardStep(id, {{Property::XScale, 1}}, {.time = half, .easing = Easing::OutExpo}))
          .call([this, id] {
            CardRecord& popped = *app_.game().boardState().card(id);
            Sounds& voices = app_.sounds();
            voices.playReservedChannel(popped.sound,
                                       takeChannel(app_.game().channels().currentCardChannel, kCardVoicePool));
            popped.view->xScale = popped.view->yScale = 1.5f;
            if (popped.shadow) popped.shadow->xScale = popped.shadow->yScale = 1.5f;
          })
          .step(
              cardStep(id, {{Property::XScale, 1}, {Property::YScale, 1}}, {.time = kPopMs, .easing = Easing::InExpo}))
          .call([this, id] {
            // Read when the pop ends, not at the pick: if the partner was chosen meanwhile the
            // counter is 2 and no float is scheduled.
            if (app_.game().boardState().pickedInPair == 1) {
              scheduleFloat(id, kFloatStartMs);
              showCursorAfter(kFloatStartMs + 150);
            }
          })
          .step(cardStep(id, {{Property::XScale, 1.15f}, {Property::YScale, 1.15f}},
                         {.time = kPopMs, .easing = Easing::OutExpo}))
          .call([this] { checkForMatch(); }),
      app_.game().board().owner());
}

// The card already shows its face, so there is no flip. It swells, then shrinks to 1.15 beside a
// wait of `showCardsDelay`, after which the pair is checked.
void CardPlay::pickFaceUp(int id) {
  BoardState& board = app_.game().boardState();
  CardRecord& card = *board.card(id);
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(card.sound, takeChannel(app_.game().channels().currentCardChannel, kCardVoicePool));
  sounds.playReservedChannel(sounds.flipSound, channel::kFlip);
  app_.engine().play(
      engine::Sequence()
          .step(cardStep(id, {{Property::XScale, 1.5f}, {Property::YScale, 1.5f}},
                         {.time = kPopMs, .easing = Easing::InExpo}))
          .together({engine::Sequence().step(cardStep(id, {{Property::XScale, 1.15f}, {Property::YScale, 1.15f}},
                                                      {.time = kPopMs, .easing = Easing::OutExpo})),
                     engine::Sequence().wait([this] { return app_.game().boardState().showCardsDelay; }).call([this] {
                       checkForMatch();
                     })}),
      app_.game().board().owner());
  // `cardFloat` skips cards whose `face` is false, and `mismatch` clears the flag in this kind of
  // game, so it has to be set again at each pick.
  card.face = true;
  if (board.pickedInPair == 1) {
    scheduleFloat(id, kFloatStartMs);
    showCursorAfter(150);
  }
}

void CardPlay::scheduleFloat(int id, double delayMs) {
  afterMs(delayMs, [this, id] {
    BoardState& board = app_.game().boardState();
    CardRecord* card = board.card(id);
    // Only a card still waiting for its partner floats: a partner picked meanwhile, or a pair
    // already compared, keeps it still.
    if (!card || card->removing || board.chosen.empty() || board.chosen.back() != id) return;
    card->selected = true;
    if (!contains(board.floaters, id)) board.floaters.push_back(id);
    startFloat();
  });
}

// Takes one card out of the float and ends the frame listener once nobody is left. A card that is
// not in the list is simply not found, so repeated calls do no harm.
void CardPlay::leaveFloaters(CardRecord& card) {
  BoardState& board = app_.game().boardState();
  board.floaters.erase(std::remove(board.floaters.begin(), board.floaters.end(), card.id), board.floaters.end());
  card.selected = false;
  if (board.floaters.empty()) stopFloat();
}

// A nonzero `floatListener_` means the listener is running. The test keeps it to one, since a
// second would advance every floater twice per frame.
void CardPlay::startFloat() {
  if (floatListener_) return;
  floatListener_ = app_.engine().frameListeners().add([this](double) { cardFloat(); }, app_.game().board().owner());
}

void CardPlay::stopFloat() {
  if (floatListener_) app_.engine().frameListeners().remove(floatListener_);
  floatListener_ = 0;
}

// Height is computed afresh from `initY`, with a full swing every 188 frames or so (2π × 30),
// whereas rotation adds a small amount each frame. The shadow copies both, keeping its vertical
// offset.
void CardPlay::cardFloat() {
  BoardState& board = app_.game().boardState();
  const AnimationValues& a = app_.game().animation();
  for (int id : board.floaters) {
    CardRecord* card = board.card(id);
    if (!card || !card->selected || !card->face) continue;
    card->frame += 1;
    card->view->y = card->initY + a.floatRange * std::sin(card->frame / 30.0f);
    card->view->rotation += a.rotationRange * std::cos(card->frame / a.rotationRate);
    if (card->shadow) {
      card->shadow->y = card->view->y + a.shadowOffsetY;
      card->shadow->rotation = card->view->rotation;
    }
  }
}

// Runs once per card that finishes turning. If card 4 finishes while `chosen` is {4, 9}, the
// counter is 1 and nothing is compared; when card 9 finishes it is 2 and the pair is judged.
void CardPlay::checkForMatch() {
  BoardState& board = app_.game().boardState();
  board.turnedInPair += 1;
  if (board.chosen.size() < 2) {
    if (board.turnedInPair == 2) board.turnedInPair = 0;
    return;
  }
  const int first = board.chosen[0], second = board.chosen[1];
  if (board.turnedInPair == 2 && board.card(first)->pair == board.card(second)->pair) {
    board.turnedInPair = 0;
    // `removing` makes `showBack` and a pending float leave these cards alone. Erasing only the
    // first two entries lets a third pick move up as the start of the next pair.
    board.card(first)->removing = true;
    board.card(second)->removing = true;
    board.chosen.erase(board.chosen.begin(), board.chosen.begin() + 2);
    afterMs(0, [this, first, second] {
      stopFloat();
      cardWinHop(first, second);
    });
  } else if (board.turnedInPair == 2) {
    mismatch(first, second);
  }
  engine::Timers& timers = app_.engine().timers();
  timers.cancel(board.automaticPeekTimer);
  // Each check with two or more chosen cards restarts this wait. When it runs out, hints return
  // only if no card is waiting for a partner, and not while a traditional board shows all its
  // cards.
  board.automaticPeekTimer = timers.after(
      kRearmHintsMs,
      [this] {
        BoardState& state = app_.game().boardState();
        if (!state.chosen.empty()) return;
        if (isTraditional() && state.showAllCards) return;
        state.automaticPeek = true;
        state.timeToComplete = 0;
      },
      app_.game().board().owner());
}

// Traditional cards stay visible for the delay and then turn back; in the other games they shrink
// and can be picked again at once.
void CardPlay::mismatch(int first, int second) {
  BoardState& board = app_.game().boardState();
  const GameTiming& timing = app_.game().timing();
  board.turnedInPair = 0;
  if (app_.game().options().numbersGames()) {
    // The larger number sets the delay: pairs 3 and 7 use entry 6 of the table. The clamp keeps
    // the index within 0 to 9.
    int larger = std::clamp(std::max(board.card(first)->pair, board.card(second)->pair), 1, 10);
    board.showCardsDelay = timing.showCardsDelayNum[static_cast<size_t>(larger - 1)];
  } else {
    board.showCardsDelay = timing.showCardsDelayPic;
  }
  const double delay = board.showCardsDelay;
  if (isTraditional()) {
    stopFloat();
    for (int id : {first, second}) {
      CardRecord& card = *board.card(id);
      // A card already on its way back must not get a second sequence.
      if (card.flipping) continue;
      card.flipping = true;
      app_.engine().play(engine::Sequence()
                             .wait(delay)
                             .step(cardStep(id, {{Property::XScale, 0.01f}, {Property::YScale, 1}},
                                            {.time = app_.game().timing().timeToFlip, .easing = Easing::OutExpo}))
                             .call([this, id] { showBack(id); }),
                         app_.game().board().owner());
    }
    showCursorAfter(delay + 100);
  } else {
    for (int id : {first, second}) {
      giveTapHandler(id);
      CardRecord& card = *board.card(id);
      card.face = false;
      tweenCard(card, {{Property::XScale, 1}, {Property::YScale, 1}}, {.time = 100, .easing = Easing::OutExpo});
    }
    showCursorAfter(100);
  }
  // Runs in both kinds of game, before the two ids leave `chosen`.
  for (int id : {first, second}) leaveFloaters(*board.card(id));
  if (!isTraditional())
    for (int id : {first, second}) removeShadow(*board.card(id));
  board.chosen.erase(board.chosen.begin(), board.chosen.begin() + 2);
}

// Second half of the turn back: the board swaps in the back, which widens to full scale. The tap
// handler returns only when that tween ends, so a half-turned card cannot be picked.
void CardPlay::showBack(int id) {
  CardRecord* card = app_.game().boardState().card(id);
  if (!card || card->removing) return;
  app_.game().board().showBack(id);
  tweenCard(*card, {{Property::XScale, 1}},
            {.time = app_.game().timing().timeToFlip, .easing = Easing::OutExpo, .onComplete = [this, id] {
               backFlipped(id);
             }});
}

void CardPlay::backFlipped(int id) { giveTapHandler(id); }

void CardPlay::cardWinHop(int first, int second) {
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.cardHopSound, channel::kHop);
  app_.director.closeInput();
  // Both cards hop; the burst follows the first card's landing.
  std::vector<engine::Sequence> hops;
  for (int id : {first, second}) {
    CardRecord& card = *app_.game().boardState().card(id);
    // The reference is used only within this pass, because the next `emplace_back` may move the
    // vector's elements.
    engine::Sequence& hop = hops.emplace_back();
    // The landing height is worked out when the second step begins, from the height the card has
    // then reached, so the card ends `kHopDrop` below its peak.
    const auto drop = [](const CardRecord& risen) {
      return std::vector<engine::PropertyTarget>{{Property::Y, risen.view->y + kHopDrop}};
    };
    hop.step(cardStep(id, {{Property::Y, card.view->y - kHopRise}}, {.time = kHopMs, .easing = Easing::OutExpo}))
        .step(cardStep(id, drop, {.time = kHopMs, .easing = Easing::InExpo}));
    // Only the first card's hop carries the call; on both, the pair would be counted twice.
    if (id == first) hop.call([this, first, second] { burstAndCount(first, second); });
  }
  app_.engine().play(engine::Sequence().together(std::move(hops)), app_.game().board().owner());
}

// Leaving the game screen during the hop ends the matter here, with no burst and no count.
// Otherwise the cards are hidden by opacity and their records stay on the board.
void CardPlay::burstAndCount(int first, int second) {
  if (!app_.director.isUp(Screen::Game)) return;
  BoardState& board = app_.game().boardState();
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.explodeSound, channel::kBurst);
  for (int id : {first, second}) {
    CardRecord& card = *board.card(id);
    engine::Point centre = card.view->contentCenter();
    app_.game().particles().newEmitter(app_.game().groups().explosions, "fireworks", "Images/star.png", 32, 32, 10,
                                       centre.x, centre.y, {-4, 4, -16, 6}, board.backStarColour.r,
                                       board.backStarColour.g, board.backStarColour.b);
    card.view->alpha = 0;
    if (card.shadow) card.shadow->alpha = 0;
  }
  board.correctNum += 1;
  // With six pairs, the first five matches go on with play and the sixth finishes the board.
  if (board.correctNum == board.totalPairs)
    boardComplete();
  else if (app_.isRemoteDriven())
    showCursorAfter(100);
  else
    app_.director.arrived(Screen::Game);
}

void CardPlay::boardComplete() {
  BoardState& board = app_.game().boardState();
  if (app_.game().stopCountTime) app_.game().stopCountTime();
  app_.engine().timers().cancel(board.automaticPeekTimer);
  Sounds& sounds = app_.sounds();
  const int reward = app_.game().rewards().reward;
  sounds.playReservedChannel(reward == 3 ? sounds.crowdAmazedSound : sounds.shortClapSound, channel::kBoardDone);
  // Rewards 0 to 2 each bring in one music layer, on the channel that many places after `kBass`;
  // reward 3 has its own applause above and no layer.
  if (app_.savedData.isOn("enableMusic") && reward >= 0 && reward <= 2)
    app_.engine().mixer().fadeTo(channel::kBass + reward, 1, kLoopFadeInMs);
  // Dropping the front entry leaves the next level at the head of the list before the closing
  // sequence starts.
  if (!board.levelOrder.empty()) board.levelOrder.erase(board.levelOrder.begin());
  if (app_.game().goodJobSequence) app_.game().goodJobSequence();
}

// Copies the card's position, rotation and scale as they are now, so it must be called once the
// view has its current pose. Later movement reaches the shadow through `tweenCard` and
// `cardFloat`.
void CardPlay::addShadow(CardRecord& card) {
  const AnimationValues& a = app_.game().animation();
  engine::Group& group = *app_.game().groups().cardGroup;
  engine::ImageRef shadow = app_.engine().display().newImage(&group, "Images/cardShadow.png", 79.12f, 94.6f);
  shadow->x = card.view->x + a.shadowOffsetX;
  shadow->y = card.view->y + a.shadowOffsetY;
  shadow->alpha = 0.75f;
  shadow->rotation = card.view->rotation;
  shadow->xScale = card.view->xScale;
  shadow->yScale = card.view->yScale;
  // Directly under its card.
  const auto& children = group.children();
  auto at = std::find(children.begin(), children.end(), card.view);
  if (at != children.end()) group.insert(static_cast<size_t>(at - children.begin()), shadow);
  card.shadow = shadow;
}

// The reference is cleared as well, since the other methods take a non-null shadow as one to move.
void CardPlay::removeShadow(CardRecord& card) {
  if (card.shadow) card.shadow->removeSelf();
  card.shadow = nullptr;
}

// Moves card and shadow together. The shadow gets the same targets with its offset added to X and
// Y: with a Y offset of 4, a card sent to 100 takes its shadow to 104. `onComplete` goes only to
// the card's tween, so it runs once.
void CardPlay::tweenCard(CardRecord& card, std::vector<engine::PropertyTarget> targets, engine::TweenOptions options) {
  engine::Tweens& tweens = app_.engine().tweens();
  if (card.shadow) {
    std::vector<engine::PropertyTarget> shadowTargets = targets;
    for (engine::PropertyTarget& target : shadowTargets) {
      if (target.property == Property::X) target.value += app_.game().animation().shadowOffsetX;
      if (target.property == Property::Y) target.value += app_.game().animation().shadowOffsetY;
    }
    tweens.to(card.shadow, std::move(shadowTargets),
              {.time = options.time, .delay = options.delay, .easing = options.easing});
  }
  tweens.to(card.view, std::move(targets), std::move(options));
}

// Finds the card and its targets when the step begins, since `newCard` may have changed the view
// by then. A missing card or view stops the sequence. The step's completion replaces any
// `onComplete` in the options, so the next step follows the card's tween.
engine::Sequence::Begin CardPlay::cardStep(int id, CardTargets targets, engine::TweenOptions options) {
  return [this, id, targets = std::move(targets), options = std::move(options)](engine::SequenceStep& step) {
    CardRecord* card = app_.game().boardState().card(id);
    if (!card || !card->view) return step.stop();
    engine::TweenOptions stepOptions = options;
    stepOptions.onComplete = step.completion();
    tweenCard(*card, targets(*card), std::move(stepOptions));
  };
}

// Wraps fixed targets in a function that ignores the card, so both forms share one implementation.
engine::Sequence::Begin CardPlay::cardStep(int id, std::vector<engine::PropertyTarget> targets,
                                           engine::TweenOptions options) {
  return cardStep(
      id, [targets = std::move(targets)](const CardRecord&) { return targets; }, std::move(options));
}

}  // namespace flindle
