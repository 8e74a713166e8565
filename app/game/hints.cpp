/*
 * Shows hints on the board, either when the child holds the peek button or when the idle count
 * reaches its mark. A touch goes through peek to flipAll and, by timer, to flipAllOver; the frame
 * listener runs countTime, which picks wiggle or flipOne by play mode. A turn made here has two
 * halves: squash narrows the card, its callback swaps the view, and unsquash widens the new one.
 * The paths share BoardState, above all showAllCards, timeToComplete and the single
 * showAgainTimer, so whoever sets that timer must first cancel what is pending.
 */
#include "app/game/hints.h"

#include <algorithm>

#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"

namespace flindle {

namespace {
using engine::Easing;
using engine::Property;
constexpr int kPeekChannel = 12;
constexpr int kHintChannel = 17;
// Enough draws to find a slot on any board; a board with no slot left to hint gets no hint.
constexpr int kMaxSlotDraws = 10000;
}  // namespace

// Picked cards wait in `chosen` and belong to card play, so turns back and rocking must leave them
// alone.
bool Hints::isChosen(int id) const {
  const std::vector<int>& chosen = app_.game().boardState().chosen;
  return std::find(chosen.begin(), chosen.end(), id) != chosen.end();
}

// First half of a turn: narrows the card to 1% width over timeToFlip (50 ms), then runs `then`,
// which is where the view may be swapped. The step takes the card's id, not the reference, and
// finds the card when it is reached.
void Hints::squash(CardRecord& card, std::function<void()> then) {
  app_.engine().play(
      engine::Sequence()
          .step(app_.game().play().cardStep(card.id, {{Property::XScale, 0.01f}},
                                            {.time = app_.game().timing().timeToFlip, .easing = Easing::OutExpo}))
          .call(std::move(then)),
      app_.game().board().owner());
}

void Hints::unsquash(CardRecord& card) {
  // Set by hand because the view is a new one after the swap; the widening then starts thin
  // whatever scale it came with.
  card.view->xScale = 0.01f;
  app_.engine().tweens().to(card.view, {{Property::XScale, 1}},
                            {.time = app_.game().timing().timeToFlip, .easing = Easing::OutExpo});
}

bool Hints::peek(const engine::TouchEvent& event) {
  BoardState& board = app_.game().boardState();
  engine::Timers& timers = app_.engine().timers();
  if (event.phase == engine::TouchPhase::Began) {
    // A press during the wait after a release keeps the cards up: showAllCards is still true, so
    // nothing turns or sounds again. Released at 0 ms, pressed at 1000 and released at 3000, the
    // cards turn down at 4500.
    timers.cancel(board.showAgainTimer);
    if (!board.showAllCards) {
      flipAll();
      Sounds& sounds = app_.sounds();
      sounds.playReservedChannel(sounds.cardHopSound, kPeekChannel);
    }
    board.showAllCards = true;
  } else if (event.phase == engine::TouchPhase::Ended) {
    timers.cancel(board.showAgainTimer);
    board.showAgainTimer = timers.after(
        app_.game().timing().timeToShowAll, [this] { flipAllOver(); }, app_.game().board().owner());
  }
  return false;
}

void Hints::flipAll() { app_.game().board().flipAll(); }

void Hints::flipAllOver() {
  BoardState& board = app_.game().boardState();
  CardPlay& play = app_.game().play();
  // Cleared before the turns start, so a new press flips the cards again and countTime may hint
  // again.
  board.showAllCards = false;
  for (int id = static_cast<int>(board.cards.size()); id >= 1; --id) {
    CardRecord& card = *board.card(id);
    // Left out are cards without a face, cards faded out or being removed, cards the child has
    // picked, and cards already in a turn, which a second turn would disturb.
    if (!card.face || card.view->alpha == 0 || card.removing || isChosen(id) || card.flipping) continue;
    card.flipping = true;
    play.takeTapHandler(id);
    squash(card, [this, id] {
      // Looked up again because the card may have begun to be removed during the 50 ms squash; it
      // must not get a back or a tap handler then.
      CardRecord* turning = app_.game().boardState().card(id);
      if (!turning || turning->removing) return;
      app_.game().board().showBack(id);
      app_.game().play().giveTapHandler(id);
      unsquash(*turning);
      // The idle spell is counted afresh from the moment the cards are down.
      app_.game().boardState().timeToComplete = 0;
    });
  }
}

void Hints::startCountTime() {
  // Guards against a second listener: two would raise the count twice a frame and reach 500 after
  // 250 frames.
  if (app_.engine().frameListeners().contains(counter_)) return;
  counter_ = app_.engine().frameListeners().add([this](double) { countTime(); }, app_.game().board().owner());
}

void Hints::stopCountTime() {
  app_.engine().frameListeners().remove(counter_);
  counter_ = 0;
}

void Hints::countTime() {
  BoardState& board = app_.game().boardState();
  board.timeToComplete += 1;
  // Layouts 1 to 17 map to entries 0 to 16 of timeBeforePeek, so this test also keeps the index in
  // range. The count still rises when it returns here.
  if (board.layout < 1 || board.layout > 17 || !board.automaticPeek) return;
  // Equality, not "at least": a count that passes the mark while a peek is on waits for a reset.
  if (board.timeToComplete != app_.game().timing().timeBeforePeek[static_cast<size_t>(board.layout - 1)]) return;
  if (!app_.game().board().isTraditional()) {
    wiggle();
    board.timeToComplete = 0;
  } else if (!board.showAllCards) {
    // flipOne stores its own timer in the same field; an older one left running could no longer be
    // cancelled through it.
    app_.engine().timers().cancel(board.showAgainTimer);
    flipOne();
    board.timeToComplete = 0;
  }
}

// Draws slots at random until one is visible and differs from the last hint, which gives each such
// slot the same chance. The result is remembered in prevWiggle, so two hints in a row never name
// the same slot. An empty board skips the loop and gives 0.
int Hints::chooseHintSlot() {
  BoardState& board = app_.game().boardState();
  const int slots = static_cast<int>(board.cards.size());
  for (int draw = 0; draw < kMaxSlotDraws && slots > 0; ++draw) {
    int slot = app_.engine().random().between(1, slots);
    if (board.card(slot)->view->alpha != 0 && slot != board.prevWiggle) {
      board.prevWiggle = slot;
      return slot;
    }
  }
  return 0;
}

void Hints::wiggle() {
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.wiggleSound, kHintChannel);
  int slot = chooseHintSlot();
  if (slot) startWiggle(*app_.game().boardState().card(slot), kWiggleMs);
}

// Records the pose to return to and starts the rocking. Rotation is set to 0 first, so a tilt left
// by other motion does not become the rest. One card rocks at a time, since board.wiggler holds a
// single id, and animPrevTime 0 marks the first step for animateActors.
void Hints::startWiggle(CardRecord& card, double duration) {
  BoardState& board = app_.game().boardState();
  board.wiggler = card.id;
  board.animPrevTime = 0;
  card.view->rotation = 0;
  card.restRotation = 0;
  card.restX = card.view->x;
  card.restY = card.view->y;
  card.wiggleSpeed = kWiggleStartSpeed;
  card.wiggleStart = app_.engine().nowMs();
  card.wiggleDuration = duration;
  if (!app_.engine().frameListeners().contains(animator_))
    animator_ = app_.engine().frameListeners().add([this](double) { animateActors(app_.engine().nowMs()); },
                                                   app_.game().board().owner());
}

void Hints::animateActors(double frameTimeMs) {
  BoardState& board = app_.game().boardState();
  // The first step is taken as one whole frame: seeding it 10 ms back would make k = 3 for that
  // step and throw the card to about −29 degrees instead of the intended −19.
  if (board.animPrevTime == 0) board.animPrevTime = frameTimeMs - engine::Engine::kFrameMs;
  const double dt = frameTimeMs - board.animPrevTime;
  board.animPrevTime = frameTimeMs;
  // With 1/60 s frames dt is about 16.7 and k about 1.8, so the speed keeps 0.9 of itself each
  // frame while a pull of 0.005 per degree draws the card back. From -0.4 the tilt goes -6.7,
  // -12.1, -16.0 degrees, and turns near -19.
  const double k = 30 / dt;
  CardRecord* card = board.card(board.wiggler);
  // The listener takes itself off here, one frame after a branch below has set the duration to 0,
  // or when the card has gone.
  if (!card || !card->view || card->wiggleDuration <= 0) {
    app_.engine().frameListeners().remove(animator_);
    animator_ = 0;
    return;
  }
  if (isChosen(card->id)) {
    // The child took the hint: the pick now owns the card's scale and place, so the rocking only
    // stops and straightens (setting scale 1 later would undo the picked card's growth).
    card->view->rotation = card->restRotation;
    card->wiggleSpeed = 0;
    card->wiggleDuration = 0;
    return;
  }
  card->view->rotation += static_cast<float>(card->wiggleSpeed * dt);
  if (frameTimeMs - card->wiggleStart > card->wiggleDuration) {
    // The rocking may still be off centre when its time is up, so the recorded pose is put back
    // exactly.
    card->view->x = card->restX;
    card->view->y = card->restY;
    card->view->rotation = card->restRotation;
    card->view->xScale = card->view->yScale = 1;
    card->wiggleSpeed = 0;
    card->wiggleDuration = 0;
  } else {
    card->wiggleSpeed =
        static_cast<float>(k * 0.5 * card->wiggleSpeed - 0.005 * (card->view->rotation - card->restRotation));
  }
}

void Hints::flipOne() {
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.attentionSound, kHintChannel);
  int slot = chooseHintSlot();
  CardRecord* card = app_.game().boardState().card(slot);
  // Slot 0, meaning no slot was found, ends here as a missing card; a card already turning is left
  // to finish.
  if (!card || card->flipping) return;
  CardPlay& play = app_.game().play();
  play.takeTapHandler(slot);
  card->flipping = true;
  squash(*card, [this, slot] {
    BoardState& board = app_.game().boardState();
    CardPlay& cards = app_.game().play();
    cards.takeTapHandler(slot);
    // The new face carries no shadow over.
    app_.game().board().newCard(slot);
    // Fetched after newCard, since the widening must act on the new view.
    CardRecord& shown = *board.card(slot);
    cards.giveTapHandler(slot);
    board.flipped = slot;
    unsquash(shown);
    // Kept in showAgainTimer so that a press on the peek button can cancel it. The 1500 ms run
    // from the swap and include the 50 ms of widening.
    board.showAgainTimer = app_.engine().timers().after(
        app_.game().timing().timeToShowAll, [this, slot] { flipOneOver(slot); }, app_.game().board().owner());
  });
}

void Hints::flipOneOver(int slot) {
  CardRecord* card = app_.game().boardState().card(slot);
  // A card the child picked while it was showing stays up for its comparison, and one already
  // turning is not turned twice.
  if (!card || isChosen(slot) || card->flipping) return;
  CardPlay& play = app_.game().play();
  play.takeTapHandler(slot);
  card->flipping = true;
  squash(*card, [this, slot] {
    BoardState& board = app_.game().boardState();
    app_.game().board().showBack(slot);
    app_.game().play().giveTapHandler(slot);
    unsquash(*board.card(slot));
    board.flipped = 0;
  });
}

}  // namespace flindle
