/*
 * Builds the two sides of a card from images placed in a parent group. A face is a group of its
 * own: the blank card goes in first and the content after it, with offsets measured from the
 * card's centre. The content depends on the card's kind, and only group cards involve chance.
 */
#include "app/game/card_faces.h"

#include "app/game/card_catalogue.h"
#include "app/game/game_services.h"

namespace flindle {

namespace {
const engine::Color kDigitBrown = engine::Color::rgb255(86, 61, 45);
}

engine::ImageRef CardFaces::drawBack(engine::Group& parent, int design) {
  return app_.engine().display().newImage(&parent, "Images/cardBG" + std::to_string(design) + ".png", kCardWidth,
                                          kCardHeight);
}

engine::GroupRef CardFaces::drawFace(engine::Group& parent, const CardRecord& card) {
  engine::GroupRef face = app_.engine().display().newGroup(&parent);
  app_.engine().display().newImage(face.get(), "Images/blankWideCard.png", kCardWidth, kCardHeight);
  switch (card.kind) {
    case CardKind::Number: drawDigits(*face, card.count); break;
    case CardKind::Picture: drawPicture(*face, card.pictureName); break;
    case CardKind::Group: drawGroup(*face, card.count, card.item); break;
  }
  return face;
}

void CardFaces::drawDigits(engine::Group& face, int count) {
  engine::Display& display = app_.engine().display();
  auto digit = [&](int value, float x, float scale) {
    engine::ImageRef image = display.newImage(&face, "Images/" + std::to_string(value) + "Digit.png", 50, 50);
    image->x = x;
    image->xScale = image->yScale = scale;
    image->tint = kDigitBrown;
  };
  // A count of 10 or more is drawn as the digits 1 and 0, each 50 × 0.73 = 36.5 units wide to fit
  // side by side; a single digit gets 50 × 0.8 = 40.
  if (count >= 10) {
    digit(1, -14.5f, 0.73f);
    digit(0, 9.5f, 0.73f);
  } else {
    digit(count, 0, 0.8f);
  }
}

void CardFaces::drawPicture(engine::Group& face, const std::string& name) {
  const PictureRecord* picture = app_.cardCatalogue().findPicture(name);
  // A name missing from the colour groups leaves the card blank.
  if (!picture) return;
  engine::ImageRef image = app_.engine().display().newImage(&face, "Images/" + name + ".png", picture->w, picture->h);
  image->xScale = image->yScale = picture->s;
}

void CardFaces::drawGroup(engine::Group& face, int count, int item) {
  CardCatalogue& catalogue = app_.cardCatalogue();
  const CountableItem& thing = catalogue.item(item);
  const std::vector<Pattern>& patterns = catalogue.patterns(count);
  const Pattern& pattern =
      patterns[static_cast<size_t>(app_.engine().random().between(0, static_cast<int>(patterns.size()) - 1))];
  // Three pigs: 0.65 × 0.75 = 0.4875, so each 60-unit image shows 29.25 wide. The offsets below
  // are not scaled.
  const float scale = catalogue.countScale(count) * thing.s;
  for (const Placement& place : pattern) {
    engine::ImageRef copy = app_.engine().display().newImage(&face, "Images/" + thing.name + ".png", thing.w, thing.h);
    copy->x = place.x;
    copy->y = place.y;
    copy->rotation = place.rotation;
    copy->xScale = copy->yScale = scale;
    // Both must agree, so an item that cannot flip stays unmirrored in every pattern.
    copy->mirrored = place.mirror == 1 && thing.canFlip;
  }
}

}  // namespace flindle
