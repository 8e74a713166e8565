// The fixed content of the cards: every item, pattern and picture in the order the game deals them.
#include "app/game/card_catalogue.h"

namespace flindle {

// Row order is the item's identity: cards store a position from 1 to 33 and `item` subtracts one,
// so position 5 is `cardItem6`, not an image numbered 5. Inserting or reordering rows changes what
// every later position shows. Clip names are no key either, as `cardItem9` and `cardItem13` both
// say "apple".
const std::vector<CountableItem>& countableItemTable() {
  // Built on the first call and kept until the program ends, so references into it stay valid. The
  // same holds for the other three tables.
  static const std::vector<CountableItem> items = {
      {"cardItem1", 60, 44, 0.75f, true, "pig", "pigs"},
      {"cardItem2", 52, 44, 0.85f, true, "puppy", "puppies"},
      {"cardItem3", 40, 44, 0.95f, true, "tractor", "tractors"},
      {"cardItem4", 56, 44, 0.7f, true, "frog", "frogs"},
      {"cardItem6", 48, 44, 0.93f, true, "tomato", "tomatoes"},
      {"cardItem7", 48, 32, 0.98f, true, "bird", "birds"},
      {"cardItem8", 56, 44, 0.8f, true, "melon", "melons"},
      {"cardItem9", 44, 40, 0.95f, true, "apple", "apples"},
      {"cardItem10", 43, 43, 1, true, "banana", "bananas"},
      {"cardItem11", 44, 44, 0.95f, true, "ball", "balls"},
      {"cardItem12", 44, 44, 0.95f, true, "ladybug", "ladybugs"},
      {"cardItem13", 44, 44, 0.95f, true, "apple", "apples"},
      {"cardItem14", 40, 40, 1, true, "duck", "ducks"},
      {"cardItem15", 52, 44, 0.92f, true, "butterfly", "butterflies"},
      {"cardItem21", 56, 44, 0.7f, true, "cat", "cats"},
      {"cardItem23", 64, 44, 0.62f, true, "grapes", "grapes"},
      {"cardItem18", 40, 44, 1, true, "owl", "owls"},
      {"cardItem19", 52, 44, 0.9f, true, "helicopter", "helicopters"},
      {"cardItem22", 56, 44, 0.86f, true, "pumpkin", "pumpkins"},
      {"cardItem25", 36, 44, 1, true, "scooter", "scooters"},
      {"cardItem26", 40, 44, 1, true, "acorn", "acorns"},
      {"cardItem27", 35, 47, 1, true, "strawberry", "strawberries"},
      {"cardItem28", 48, 44, 0.96f, true, "mouse", "mice"},
      {"cardItem29", 52, 44, 0.87f, true, "bee", "bees"},
      {"cardItem30", 40, 44, 1, true, "orange", "oranges"},
      {"cardItem31", 32, 44, 1, true, "cupcake", "cupcakes"},
      {"cardItem32", 44, 44, 0.98f, true, "pizza", "pizzas"},
      {"cardItem33", 44, 44, 1, false, "coin", "coins"},
      {"cardItem36", 40, 55, 1, true, "campfire", "campfires"},
      {"cardItem37", 36, 34, 1, true, "flower", "flowers"},
      {"cardItem38", 44, 44, 0.9f, true, "lunchbox", "lunchboxes"},
      {"cardItem42", 72, 44, 0.6f, true, "bicycle", "bicycles"},
      {"cardItem43", 40, 44, 1, false, "compass", "compasses"},
  };
  return items;
}

// One factor per count, at index count − 1, multiplied by the item's own `s`. Ten frogs get 0.4 ×
// 0.7 = 0.28, so a 56 by 44 image shows at 15.68 by 12.32, which fits the 20-unit columns of the
// patterns for ten. Placements are not scaled along with it, so raising a factor brings the copies
// closer together or makes them overlap.
const std::array<float, 10>& countScaleTable() {
  static const std::array<float, 10> scales = {1, 0.85f, 0.65f, 0.6f, 0.55f, 0.5f, 0.43f, 0.43f, 0.43f, 0.4f};
  return scales;
}

// Each pattern under a count must hold exactly that many placements: `drawGroup` draws one copy
// per entry and never compares the total with the count, so a missing row would show a wrong
// number on the card. Each count also needs at least one pattern, because the random index runs
// from 0 to size − 1.
const std::array<std::vector<Pattern>, 10>& groupPatternTable() {
  // Offsets are card units from the centre, with negative y towards the top. They leave little
  // room at the edge: the tallest item, the campfire, is 55 × 0.4 = 22 high in a group of ten, so
  // at y = 30 it reaches 41 of the 43 units to the card's edge. Rotations are small tilts of at
  // most 5 degrees.
  static const std::array<std::vector<Pattern>, 10> patterns = {{
      // 1
      {{{0, 0, 0, 0}}},
      // 2
      {{{-11, -16, -5, 0}, {11, 16, 5, 1}}, {{11, -16, 5, 1}, {-11, 16, -5, 0}}},
      // 3
      {{{-15, 0, -5, 0}, {15, -20, 5, 1}, {10, 20, 0, 1}},
       {{15, 0, 5, 1}, {-15, -20, 5, 1}, {-13, 20, -5, 0}},
       {{-17, -23, -5, 1}, {0, 0, 5, 0}, {17, 23, -5, 1}},
       {{17, -23, 5, 0}, {0, 0, -5, 1}, {-17, 23, 5, 0}}},
      // 4
      {{{-13, -8, -3, 0}, {13, -24, 0, 1}, {-13, 24, 3, 1}, {13, 8, 0, 0}},
       {{13, -8, 3, 1}, {-13, -24, 0, 0}, {13, 24, -3, 0}, {-13, 8, 0, 1}},
       {{15, -17, 3, 1}, {-15, -17, -3, 0}, {15, 17, 3, 0}, {-15, 17, -3, 1}}},
      // 5
      {{{-15, -23, -3, 1}, {-15, 23, 3, 0}, {0, 0, 0, 1}, {15, -23, 3, 0}, {15, 23, -3, 1}},
       {{-15, -25, -3, 1}, {-11, 0, 3, 0}, {-15, 26, -3, 1}, {15, -16, 3, 0}, {15, 15, -3, 1}},
       {{15, -25, 3, 1}, {11, 0, -3, 0}, {15, 26, 3, 1}, {-15, -16, -3, 0}, {-15, 15, 3, 1}}},
      // 6
      {{{-13, -26, -3, 0}, {-13, -3, 3, 1}, {-13, 20, -3, 0}, {13, -20, 3, 1}, {13, 3, -3, 0}, {13, 26, 3, 1}},
       {{13, -26, 3, 0}, {13, -3, -3, 1}, {13, 20, 3, 0}, {-13, -20, -3, 1}, {-13, 3, 3, 0}, {-13, 26, -3, 1}}},
      // 7
      {{{-11, -26, -3, 0},
        {11, -26, 3, 1},
        {-20, 0, 0, 0},
        {0, 0, -3, 1},
        {20, 0, 0, 0},
        {-11, 26, 3, 1},
        {11, 26, -3, 0}},
       {{-11, 0, -3, 0},
        {11, 0, 3, 1},
        {-20, -26, 0, 0},
        {0, -26, 3, 1},
        {20, -26, 0, 0},
        {-11, 26, 3, 1},
        {11, 26, -3, 0}},
       {{-11, -26, 3, 0},
        {11, -26, -3, 1},
        {-20, 26, 3, 0},
        {0, 26, 0, 1},
        {20, 26, -3, 0},
        {-11, 0, -3, 1},
        {11, 0, 3, 0}}},
      // 8
      {{{-21, -26, -3, 1},
        {0, -26, 3, 0},
        {21, -26, -3, 1},
        {-21, 0, 3, 0},
        {0, 0, -3, 1},
        {21, 0, 3, 0},
        {-11, 26, 0, 1},
        {11, 26, 0, 0}},
       {{-21, -26, 3, 1},
        {0, -26, -3, 0},
        {21, -26, 3, 1},
        {-21, 26, -3, 0},
        {0, 26, 3, 1},
        {21, 26, 3, 0},
        {-11, 0, 3, 1},
        {11, 0, -3, 0}},
       {{-21, 26, -3, 1},
        {0, 26, 3, 0},
        {21, 26, -3, 1},
        {-21, 0, 3, 0},
        {0, 0, -3, 1},
        {21, 0, 3, 0},
        {-11, -26, -3, 1},
        {11, -26, 3, 0}}},
      // 9
      {{{-20, -26, 0, 1},
        {-20, -3, 0, 0},
        {-20, 20, 0, 1},
        {0, -18, 0, 0},
        {0, 4, 0, 1},
        {0, 28, 0, 0},
        {20, -26, 0, 1},
        {20, -3, 0, 0},
        {20, 20, 0, 1}},
       {{-20, -18, 0, 1},
        {-20, 4, 0, 0},
        {-20, 28, 0, 1},
        {0, -26, 0, 0},
        {0, -3, 0, 1},
        {0, 20, 0, 0},
        {20, -18, 0, 1},
        {20, 4, 0, 0},
        {20, 28, 0, 1}}},
      // 10
      {{{-20, -20, 0, 1},
        {-20, 0, 0, 0},
        {-20, 20, 0, 1},
        {0, -30, 0, 0},
        {0, -10, 0, 1},
        {0, 10, 0, 0},
        {0, 30, 0, 1},
        {20, -20, 0, 1},
        {20, 0, 0, 0},
        {20, 20, 0, 1}},
       {{-20, -30, 0, 1},
        {0, -30, 0, 0},
        {20, -30, 0, 1},
        {-10, -10, 0, 0},
        {10, -10, 0, 1},
        {-20, 10, 0, 0},
        {0, 10, 0, 1},
        {20, 10, 0, 1},
        {-10, 30, 0, 0},
        {10, 30, 0, 1}},
       {{-20, -10, 0, 1},
        {0, -10, 0, 0},
        {20, -10, 0, 1},
        {-10, -30, 0, 0},
        {10, -30, 0, 1},
        {-20, 30, 0, 0},
        {0, 30, 0, 1},
        {20, 30, 0, 1},
        {-10, 10, 0, 0},
        {10, 10, 0, 1}}},
  }};
  return patterns;
}

// Names must be unique across all groups, since `findPicture` returns the first match and a later
// duplicate could never be drawn with its own size. Clips may repeat: the green `cardItem13` and
// the red `cardItem9` both say "apple". Groups differ in length, with five pictures in red, three
// in the last and four in the others, so code that walks a group has to use its size.
const std::vector<ColourGroup>& colourGroupTable() {
  // Here `s` is the whole scale of a single picture, with no count factor, so an image shared with
  // the countable items can carry another value: `cardItem1` has 0.9 here and 0.75 there, showing
  // 60 × 0.9 = 54 units wide. The widest is the guitar, 75 × 0.85 = 63.75 on a card of 69.
  static const std::vector<ColourGroup> groups = {
      // blue
      {{"cardItem7", 48, 32, 1, "bird"},
       {"guitar", 75, 75, 0.85f, "guitar"},
       {"jeans", 75, 75, 0.7f, "jeans"},
       {"crayon", 75, 75, 0.8f, "crayon"}},
      // a colour of its own
      {{"cardItem2", 52, 44, 1, "puppy"},
       {"bear", 75, 75, 0.7f, "bear"},
       {"boot", 75, 75, 0.7f, "boot"},
       {"coconut", 75, 75, 0.7f, "coconut"}},
      // green
      {{"cardItem3", 40, 44, 1, "tractor"},
       {"cardItem4", 56, 44, 0.9f, "frog"},
       {"cardItem13", 44, 44, 1, "apple"},
       {"toothbrush", 75, 75, 0.75f, "toothbrush"}},
      // orange
      {{"cardItem5", 30, 49, 1, "carrot"},
       {"cardItem11", 44, 44, 1, "ball"},
       {"cardItem21", 56, 44, 1, "cat"},
       {"cardItem22", 56, 44, 1, "pumpkin"}},
      // pink
      {{"cardItem1", 60, 44, 0.9f, "pig"},
       {"flower", 75, 75, 0.7f, "flower"},
       {"shoe", 75, 75, 0.7f, "shoe"},
       {"candy", 75, 75, 0.7f, "candy"}},
      // purple
      {{"cardItem23", 64, 44, 0.8f, "grapes"},
       {"backpack", 75, 75, 0.7f, "backpack"},
       {"hippo", 75, 75, 0.7f, "hippo"},
       {"purpleBalloon", 75, 75, 0.8f, "balloon"}},
      // red
      {{"cardItem6", 48, 44, 1, "tomato"},
       {"wagon", 75, 75, 0.7f, "wagon"},
       {"cardItem9", 44, 40, 1, "apple"},
       {"cardItem27", 35, 47, 1, "strawberry"},
       {"cardItem46", 72, 40, 0.7f, "hat"}},
      // yellow
      {{"cardItem14", 40, 40, 1, "duck"},
       {"cardItem10", 43, 43, 1, "banana"},
       {"yellowSunSmall", 59, 59, 0.9f, "yellowSun"},
       {"bus", 75, 75, 0.7f, "bus"}},
      // a colour of its own
      {{"cardItem44", 28, 44, 1, "bunny"},
       {"sock", 75, 75, 0.7f, "sock"},
       {"elephant", 75, 75, 0.7f, "elephant"},
       {"cloud", 75, 75, 0.7f, "cloud"}},
      // a colour of its own
      {{"car", 75, 75, 0.7f, "car"}, {"glasses", 75, 75, 0.7f, "glasses"}, {"shirt", 75, 75, 0.7f, "shirt"}},
  };
  return groups;
}

}  // namespace flindle
