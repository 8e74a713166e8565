/*
 * Turns the card records and the balloons into JSON arrays, one object per record in the order the
 * lists hold them. Both functions only read the game's state and build a new array, so a dump
 * shows the moment of the call. Positions, angles and opacity go through `rounded`; ids, flags and
 * counters go in as they are.
 */
#include "app/game/card_dump.h"

#include <cmath>

#include "app/game/game_services.h"
#include "app/game/matching_game.h"
#include "engine/storage/json.h"

namespace flindle {

namespace {
// Rounds to hundredths: 12.346 becomes 1234.6, then 1235, then 12.35.
double rounded(float value) { return std::round(value * 100) / 100; }
}  // namespace

engine::Json dumpCards(GameServices& app) {
  engine::Json cards = engine::Json::array();
  for (const CardRecord& card : app.game().boardState().cards) {
    engine::Json fields = engine::Json::object();
    fields["id"] = card.id;
    // `name` changes type with the kind: a string for a picture, otherwise the card's count.
    if (card.kind == CardKind::Picture)
      fields["name"] = card.pictureName;
    else
      fields["name"] = card.count;
    if (card.kind == CardKind::Number)
      fields["picture"] = "number";
    else if (card.kind == CardKind::Picture)
      fields["picture"] = "picture";
    else
      fields["picture"] = card.item;
    fields["pair"] = card.pair;
    // A card without a sound gives an empty string, so the key is present either way.
    fields["sound"] = card.sound ? card.sound->resourceName : std::string();
    fields["face"] = card.face;
    fields["flipping"] = card.flipping;
    fields["removing"] = card.removing;
    fields["selected"] = card.selected;
    fields["frame"] = card.frame;
    fields["origX"] = rounded(card.origX);
    fields["origY"] = rounded(card.origY);
    fields["initY"] = rounded(card.initY);
    // Without a view the position keys are left out, so a reader must test for them.
    if (card.view) {
      fields["x"] = rounded(card.view->x);
      fields["y"] = rounded(card.view->y);
      fields["rotation"] = rounded(card.view->rotation);
      fields["alpha"] = rounded(card.view->alpha);
      engine::Point centre = card.view->contentCenter();
      fields["cx"] = rounded(centre.x);
      fields["cy"] = rounded(centre.y);
    }
    fields["shadow"] = static_cast<bool>(card.shadow);
    cards.push_back(std::move(fields));
  }
  return cards;
}

engine::Json dumpBalloons(GameServices& app) {
  engine::Json balloons = engine::Json::array();
  for (const Balloon& balloon : app.game().reward().balloons().balloons()) {
    engine::Json fields = engine::Json::object();
    fields["id"] = balloon.id;
    fields["popped"] = balloon.popped;
    fields["size"] = balloon.sizeClass;
    fields["direction"] = balloon.direction;
    fields["rgb"] = {balloon.rgb.r, balloon.rgb.g, balloon.rgb.b};
    fields["x"] = rounded(balloon.image->x);
    fields["y"] = rounded(balloon.image->y);
    fields["alpha"] = rounded(balloon.image->alpha);
    engine::Point centre = balloon.image->contentCenter();
    fields["cx"] = rounded(centre.x);
    fields["cy"] = rounded(centre.y);
    balloons.push_back(std::move(fields));
  }
  return balloons;
}

}  // namespace flindle
