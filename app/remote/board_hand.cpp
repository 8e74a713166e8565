/*
 * Moves a pointing hand over the dealt cards and keeps the board's target card in step with it.
 * Dealing installs the key route, whose presses reach trackCursor; this chooses a slot from the
 * current cards, and placeOn moves the image and records the target. A pick fades the hand out,
 * showCursor brings it back on a playable card, and closeGame ends the tracking. The image belongs
 * to the chrome and may be absent, so the current slot is kept apart from it.
 */
#include "app/remote/board_hand.h"

#include "app/audio/channel_pools.h"
#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"

namespace flindle {

namespace {
using engine::Easing;
using engine::Property;

bool isDirection(const std::string& key) { return key == "right" || key == "left" || key == "down" || key == "up"; }
}  // namespace

BoardHand::BoardHand(GameServices& app, int& bumpChannel)
    : app_(app), bumpChannel_(bumpChannel), route_(app, [this](const RemoteKey& key) { trackCursor(key); }) {}

bool BoardHand::inPlay(int slot) const {
  const std::vector<CardRecord>& cards = app_.game().boardState().cards;
  if (slot < 1 || slot > static_cast<int>(cards.size())) return false;
  // Slots count from 1 and the vector from 0: with 20 cards, slot 20 reads index 19, and slot 21
  // was refused above.
  const CardRecord& card = cards[static_cast<size_t>(slot - 1)];
  return card.view && card.view->alpha != 0 && !card.selected;
}

std::vector<HandSlot> BoardHand::slots() const {
  std::vector<HandSlot> out;
  for (const CardRecord& card : app_.game().boardState().cards)
    out.push_back({card.origX, card.origY, inPlay(card.id)});
  return out;
}

void BoardHand::placeOn(int slot) {
  const engine::ImageRef& hand = app_.chrome.cursor;
  CardRecord* card = app_.game().boardState().card(slot);
  // Returning here also leaves targetCard as it was, so it changes only when the hand has been
  // placed.
  if (!hand || !card || !card->view) return;
  const engine::Bounds bounds = card->view->localBounds();
  const float w = bounds.width(), h = bounds.height();
  const engine::Point centre = bounds.center();
  // The offsets are fractions of the card's size in its own coordinates, converted to content
  // coordinates afterwards. For a 100 by 140 card centred on (0, 0), the hand goes to (37, 70), or
  // to (41, -72.8) when the card is selected.
  const engine::Point local = card->selected ? engine::Point{centre.x + 0.41f * w, centre.y - 0.52f * h}
                                             : engine::Point{centre.x + 0.37f * w, centre.y + 0.5f * h};
  const engine::Point at = card->view->localToContent(local);
  hand->x = at.x;
  hand->y = at.y;
  hand->toFront();
  app_.game().boardState().targetCard = slot;
}

void BoardHand::boardDealt() {
  if (!app_.isRemoteDriven()) return;
  // Later deals of the same game call this again; install() returns early then, so the handler is
  // not registered twice.
  route_.install();
  app_.engine().timers().after(
      kFirstPlacementMs,
      [this] {
        currentCardSelected_ = 1;
        placeOn(1);
        const engine::ImageRef& hand = app_.chrome.cursor;
        if (hand)
          cursorTransition_ =
              app_.engine().tweens().to(hand, {{Property::Alpha, 1}}, {.time = kFirstFadeMs, .easing = Easing::Linear});
      },
      app_.game().board().owner());
}

void BoardHand::showCursor() {
  currentCardSelected_ = 1;
  const int n = static_cast<int>(app_.game().boardState().cards.size());
  for (int slot = 1; slot <= n; ++slot) {
    const CardRecord& card = *app_.game().boardState().card(slot);
    // A card whose y has reached screenEdgeY is passed over even if it still counts as in play.
    if (!card.view || card.view->y >= app_.geometry.screenEdgeY || !inPlay(slot)) continue;
    currentCardSelected_ = slot;
    placeOn(slot);
    const engine::ImageRef& hand = app_.chrome.cursor;
    if (hand) {
      app_.engine().tweens().cancelAll(hand.get());
      cursorTransition_ =
          app_.engine().tweens().to(hand, {{Property::Alpha, 1}}, {.time = kShowFadeMs, .easing = Easing::Linear});
    }
    break;
  }
  // Reached even when no card qualified; the slot is then 1 and the hand has not been moved.
  app_.director.arrived(Screen::Game);
}

void BoardHand::hideForPick() {
  const engine::ImageRef& hand = app_.chrome.cursor;
  if (!hand) return;
  // A fade-in still running would work against this fade on the same alpha, so it is cancelled
  // first.
  app_.engine().tweens().cancelAll(hand.get());
  app_.engine().tweens().to(hand, {{Property::Alpha, 0}}, {.time = kPickFadeMs, .easing = Easing::Linear});
}

void BoardHand::closeGame() {
  route_.remove();
  const engine::ImageRef& hand = app_.chrome.cursor;
  if (!hand) return;
  app_.engine().tweens().cancelAll(hand.get());
  hand->alpha = 0;
}

void BoardHand::trackCursor(const RemoteKey& key) {
  if (!isRemotePress(app_, key)) return;
  if (isDirection(key.keyName)) {
    // The slots are rebuilt for each press, so cards that have left play since the last one are
    // skipped. When no slot fits, the current one comes back and the sound below still plays.
    currentCardSelected_ = nextHandSlot(slots(), currentCardSelected_, app_.game().boardState().layout, key.keyName);
    Sounds& sounds = app_.sounds();
    sounds.playReservedChannel(sounds.shakeSound, takeChannel(bumpChannel_, kCursorBumpPool));
  }
  // Other accepted keys also come through here, which sets targetCard to the hand's card again
  // before the card handler runs.
  if (app_.game().boardState().card(currentCardSelected_)) placeOn(currentCardSelected_);
}

}  // namespace flindle
