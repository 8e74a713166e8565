/*
 * Pins the card tables to known values, then checks that a running app agrees with them. The first
 * three tests call the table functions directly, with no app started, so a failure there points at
 * the data itself. The last one starts a scenario, lets 1200 ms pass, and reads the catalogue and
 * the clip tables the app has built, ending with the resource paths the scenario reports missing.
 * An intended change to the data has to be made here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/audio/sounds.h"
#include "app/game/card_catalogue.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::CountableItem;

TEST(CardCatalogueTest, EveryCountHasItsPatternsAndEveryPatternOnePlacementPerCopy) {
  const int expectedPatterns[10] = {1, 2, 4, 3, 3, 2, 3, 3, 2, 3};
  int total = 0;
  for (int count = 1; count <= 10; ++count) {
    // The table is indexed from 0 while counts run from 1, so count 10 reads entry 9.
    const auto& patterns = flindle::groupPatternTable()[static_cast<size_t>(count - 1)];
    EXPECT_EQ(static_cast<int>(patterns.size()), expectedPatterns[count - 1]) << "count " << count;
    total += static_cast<int>(patterns.size());
    for (size_t p = 0; p < patterns.size(); ++p) {
      EXPECT_EQ(static_cast<int>(patterns[p].size()), count) << "count " << count << " pattern " << p + 1;
      // Equal positions collapse in the set, so two copies on one spot leave it smaller than the
      // count.
      std::set<std::pair<float, float>> spots;
      for (const auto& place : patterns[p]) {
        spots.insert({place.x, place.y});
        EXPECT_TRUE(place.mirror == 0 || place.mirror == 1);
        // Every copy stays on the 69 × 86 face.
        EXPECT_LE(std::abs(place.x), 34.5f);
        // Places are measured from the middle of the face, hence half of 69 and half of 86. The
        // bound is on the position of a copy, not on the edges of its picture.
        EXPECT_LE(std::abs(place.y), 43.0f);
      }
      EXPECT_EQ(static_cast<int>(spots.size()), count)
          << "two copies on one spot: count " << count << " pattern " << p + 1;
    }
  }
  // The sum of the ten expected numbers above: adding a pattern means editing both.
  EXPECT_EQ(total, 26);
  const auto& scales = flindle::countScaleTable();
  EXPECT_EQ(scales.front(), 1.0f);
  EXPECT_EQ(scales.back(), 0.4f);
  // Neighbours may be equal but may not grow, so with the two ends fixed all the scales lie
  // between 0.4 and 1.
  for (size_t i = 1; i < scales.size(); ++i) EXPECT_LE(scales[i], scales[i - 1]);
}

TEST(CardCatalogueTest, CountableItemsKeepTheirOrderSizesAndMirrorRules) {
  const auto& items = flindle::countableItemTable();
  ASSERT_EQ(items.size(), 33u);
  // Positions count from 1 and are not the numbers in the names: position 15 is index 14 and holds
  // cardItem21.
  const char* positions15to19[] = {"cardItem21", "cardItem23", "cardItem18", "cardItem19", "cardItem22"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(items[static_cast<size_t>(14 + i)].name, positions15to19[i]);
  EXPECT_EQ(items.front().name, "cardItem1");
  EXPECT_EQ(items.back().name, "cardItem43");
  std::set<std::string> names;
  for (const CountableItem& item : items) {
    names.insert(item.name);
    EXPECT_EQ(item.canFlip, item.name != "cardItem33" && item.name != "cardItem43") << item.name;
  }
  EXPECT_EQ(names.size(), 33u);

  struct Clip {
    int position;
    const char* singular;
    const char* plural;
    float w, h, s;
  };
  // Positions 8 and 12 share the word apple but differ in height, 40 against 44, so the spoken
  // word does not identify an item. Grapes has the same word for one and for many.
  const Clip clips[] = {{1, "pig", "pigs", 60, 44, 0.75f},
                        {2, "puppy", "puppies", 52, 44, 0.85f},
                        {8, "apple", "apples", 44, 40, 0.95f},
                        {12, "apple", "apples", 44, 44, 0.95f},
                        {16, "grapes", "grapes", 64, 44, 0.62f},
                        {23, "mouse", "mice", 48, 44, 0.96f},
                        {22, "strawberry", "strawberries", 35, 47, 1},
                        {29, "campfire", "campfires", 40, 55, 1},
                        {32, "bicycle", "bicycles", 72, 44, 0.6f},
                        {33, "compass", "compasses", 40, 44, 1}};
  for (const Clip& c : clips) {
    const CountableItem& item = items[static_cast<size_t>(c.position - 1)];
    EXPECT_EQ(item.singular, c.singular) << c.position;
    EXPECT_EQ(item.plural, c.plural) << c.position;
    EXPECT_EQ(item.w, c.w) << c.position;
    EXPECT_EQ(item.h, c.h) << c.position;
    EXPECT_FLOAT_EQ(item.s, c.s) << c.position;
  }
}

TEST(CardCatalogueTest, ColourGroupsHoldUniquePicturesThatAgreeWithTheCountableItems) {
  const auto& groups = flindle::colourGroupTable();
  ASSERT_EQ(groups.size(), 10u);
  // Most groups hold four pictures, but group 7 holds five and group 10 three, so code that walks
  // a group has to ask for its size.
  const size_t sizes[] = {4, 4, 4, 4, 4, 4, 5, 4, 4, 3};
  std::set<std::string> names;
  size_t pictures = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].size(), sizes[g]) << "group " << g + 1;
    for (const auto& picture : groups[g]) {
      names.insert(picture.name);
      ++pictures;
      // A picture that is also a countable item says the same word in both roles.
      for (const CountableItem& item : flindle::countableItemTable())
        if (item.name == picture.name) {
          EXPECT_EQ(item.singular, picture.clip) << picture.name;
        }
    }
  }
  // The set drops repeats while the counter does not, so they agree only when no name occurs
  // twice, within a group or across two. The deck test relies on this when it counts groups by
  // picture name.
  EXPECT_EQ(names.size(), pictures) << "picture names are unique across the groups";
  EXPECT_EQ(groups[0][0].name, "cardItem7");
  EXPECT_EQ(groups[5][3].name, "purpleBalloon");
  EXPECT_EQ(groups[5][3].clip, "balloon");
  EXPECT_EQ(groups[7][2].clip, "yellowSun");
  EXPECT_EQ(groups[6][4].name, "cardItem46");
}

TEST(CardCatalogueTest, LoadedCatalogueAndClipTablesCoverEveryCardWithNothingMissing) {
  testing_support::TempDir documents;
  flindle::Scenario scenario(testing_support::appSetup(documents.path()));
  scenario.waitMs(1200);
  flindle::App& app = scenario.app();
  flindle::CardCatalogue& catalogue = app.cardCatalogue();
  // The order matters here: no game has begun, so the list has not yet been shuffled for a deck.
  EXPECT_EQ(catalogue.numberOptionCardsThree, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(catalogue.numberOptionCardsTen.size(), 10u);
  EXPECT_EQ(catalogue.pictureCards.size(), 10u);
  // The lookup gives a null pointer for a name that is no picture, so this must stop the test
  // before the next line reads through it.
  ASSERT_NE(catalogue.findPicture("guitar"), nullptr);
  EXPECT_FLOAT_EQ(catalogue.findPicture("guitar")->s, 0.85f);
  EXPECT_EQ(catalogue.findPicture("cardItem8"), nullptr) << "the melon is countable only";

  flindle::Sounds& sounds = app.sounds();
  ASSERT_EQ(sounds.gameNumSounds.size(), 20u);
  EXPECT_EQ(sounds.numberWord(1)->resourceName, "Audio/one.mp3");
  EXPECT_EQ(sounds.numberWord(20)->resourceName, "Audio/twenty.mp3");
  // Two different items lead to one clip, because the file follows the spoken word and not the
  // item name.
  EXPECT_EQ(sounds.cardSound("cardItem9")->resourceName, "Audio/apple.mp3");
  EXPECT_EQ(sounds.cardSound("cardItem13")->resourceName, "Audio/apple.mp3");
  EXPECT_EQ(sounds.cardPluralSound("cardItem23")->resourceName, "Audio/grapes.mp3");
  EXPECT_EQ(sounds.cardPluralSound("cardItem28")->resourceName, "Audio/mice.mp3");
  EXPECT_EQ(sounds.cardSound("purpleBalloon")->resourceName, "Audio/balloon.mp3");
  // The guitar is a picture and not a countable item, so it has no plural; callers must expect
  // null.
  EXPECT_EQ(sounds.cardPluralSound("guitar"), nullptr);
  EXPECT_EQ(sounds.drumRollSound->resourceName, "Audio/drumroll.wav");
  for (const auto& [name, clip] : sounds.cardSounds) EXPECT_FALSE(clip->isSilent()) << name;
  for (const auto& [name, clip] : sounds.cardPluralSounds) EXPECT_FALSE(clip->isSilent()) << name;
  for (const std::string& path : scenario.missing()) ADD_FAILURE() << "missing " << path;
}

}  // namespace
