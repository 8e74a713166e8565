/*
 * Checks how a board is dealt: which pairs go into the deck, which part of the deck a layout
 * shows, where the cards sit, and what they look like and say. The tests run the real app headless
 * and read the shared board state after each step. begin() starts a game and deals its first
 * board; later boards need clearBoard() and then addCards(), which takes its layout from the front
 * of the level order. Time moves only when a test advances the scenario, so slides and delays can
 * be checked to the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/audio/sounds.h"
#include "app/game/card_catalogue.h"
#include "app/game/card_faces.h"
#include "app/game/layouts.h"
#include "app/game/matching_game.h"
#include "app/menus/title_screen.h"
#include "tests/app/game_scenario.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::App;
using flindle::BoardState;
using flindle::CardKind;
using flindle::CardRecord;
using flindle::GameOptions;
using flindle::Scenario;
using testing_support::appSetup;
using testing_support::TempDir;

using game_testing::game;

class DealTest : public ::testing::Test {
 protected:
  DealTest() : scenario_(appSetup(documents_.path())) { scenario_.waitMs(1200); }
  App& app() { return scenario_.app(); }
  BoardState& board() { return app().game().boardState(); }
  // Clears the board and deals the given layout as the current entry of the level order.
  void dealLayout(int layout) {
    // The old board has to go before the next is dealt. A level order of one entry leaves
    // addCards() no other layout to take.
    app().game().board().clearBoard();
    board().levelOrder = {layout};
    app().game().board().addCards();
  }
  // Must stay above scenario_, which is built from this folder's path.
  TempDir documents_;
  Scenario scenario_;
};

struct DeckCase {
  int match;
  // Empty for the picture games, which use ten picture groups whatever the range.
  std::optional<int> range;
  size_t deckLength;
};

TEST_F(DealTest, EachGameBuildsItsDeckOfPairs) {
  // The number games hold two cards for each number, so a range of 5 gives 10 cards; the picture
  // games hold two for each of ten groups, 20 in all.
  const DeckCase cases[] = {{1, 3, 6},  {1, 5, 10},  {1, 10, 20}, {2, 3, 6},  {2, 10, 20},
                            {3, 5, 10}, {3, 10, 20}, {4, {}, 20}, {5, {}, 20}};
  for (const DeckCase& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.match) + " range " + std::to_string(c.range.value_or(0)));
    app().game().board().clearBoard();
    app().game().begin(game(c.match, c.range, 2));
    // begin() has already built a deck for its own first board, so the deck is emptied and built
    // again by a direct call. The catalogue then still holds the order this deck was drawn from,
    // which the checks below compare against.
    board().deck.clear();
    app().game().board().chooseCards();
    const auto& deck = board().deck;
    ASSERT_EQ(deck.size(), c.deckLength);
    std::set<int> counts, items;
    std::set<std::string> pictureGroups;
    // The deck is not mixed: the two cards of a pair lie side by side and pairs count from 1, so
    // entries 4 and 5 are pair 3.
    for (size_t k = 0; k < deck.size() / 2; ++k) {
      const auto& a = deck[2 * k];
      const auto& b = deck[2 * k + 1];
      EXPECT_EQ(a.pair, static_cast<int>(k) + 1);
      EXPECT_EQ(b.pair, static_cast<int>(k) + 1);
      switch (c.match) {
        case 1:
          EXPECT_EQ(a.kind, CardKind::Number);
          EXPECT_EQ(b.kind, CardKind::Number);
          EXPECT_EQ(a.count, b.count);
          break;
        case 2:
          EXPECT_EQ(a.kind, CardKind::Number);
          EXPECT_EQ(b.kind, CardKind::Group);
          EXPECT_EQ(a.count, b.count);
          items.insert(b.item);
          break;
        case 3:
          EXPECT_EQ(a.kind, CardKind::Group);
          EXPECT_EQ(b.kind, CardKind::Group);
          EXPECT_EQ(a.count, b.count);
          items.insert(a.item);
          items.insert(b.item);
          break;
        case 4: EXPECT_EQ(a.pictureName, b.pictureName); break;
        case 5: EXPECT_NE(a.pictureName, b.pictureName) << "a colors pair shows two different pictures"; break;
      }
      if (c.match <= 3) {
        counts.insert(a.count);
        // Pair k holds the k-th number of the freshly shuffled list.
        EXPECT_EQ(a.count, app().cardCatalogue().numberList(*c.range)[k]);
      } else {
        // Both pictures of a pair come from catalogue group k as it was shuffled.
        const auto& group = app().cardCatalogue().pictureCards[k];
        auto inGroup = [&](const std::string& name) {
          return std::any_of(group.begin(), group.end(), [&](const auto& p) { return p.name == name; });
        };
        EXPECT_TRUE(inGroup(a.pictureName) && inGroup(b.pictureName)) << a.pictureName << " / " << b.pictureName;
        // One name for each pair is enough: ten different names show that no group was used twice.
        pictureGroups.insert(a.pictureName);
      }
    }
    if (c.match <= 3) {
      EXPECT_EQ(counts.size(), static_cast<size_t>(*c.range)) << "each count once";
    }
    if (c.match == 2) {
      EXPECT_EQ(items.size(), static_cast<size_t>(*c.range));
    }
    // Both cards of a pair show groups of things here, so a range of 5 needs ten different items.
    if (c.match == 3) {
      EXPECT_EQ(items.size(), static_cast<size_t>(2 * *c.range)) << "no item twice in a deck";
    }
    if (c.match >= 4) {
      EXPECT_EQ(pictureGroups.size(), 10u);
    }
  }
}

// A small board shows only a stretch of the deck, starting at deckWindowStart. The offset counts
// cards, not pairs, so it has to be even or a pair would be split.
TEST_F(DealTest, WindowOffsetsFollowTheLayoutAndTheRange) {
  struct Case {
    int match;
    int range;
    int layout;
    std::set<int> offsets;
  };
  // Where a case lists several offsets the start is drawn at random. The test asks only that each
  // draw is one of them, not that all of them turn up.
  const Case cases[] = {
      {1, 10, 1, {6}},   {1, 10, 2, {0}},  {1, 10, 3, {2}},    {1, 10, 8, {4}}, {1, 10, 12, {6}},
      {1, 10, 13, {10}}, {1, 10, 16, {8}}, {1, 5, 12, {0, 2}}, {1, 5, 13, {0}}, {1, 5, 16, {0}},
      {1, 5, 4, {4}},    {1, 3, 1, {0}},   {1, 3, 8, {0}},     {3, 5, 14, {0}}, {2, 10, 14, {0, 2, 4, 6, 8, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.match) + " range " + std::to_string(c.range) + " layout " +
                 std::to_string(c.layout));
    app().game().begin(game(c.match, c.range, 2));
    for (int attempt = 0; attempt < 12; ++attempt) {
      dealLayout(c.layout);
      EXPECT_EQ(board().layout, c.layout);
      EXPECT_TRUE(c.offsets.count(board().deckWindowStart)) << "offset " << board().deckWindowStart;
      // The cards show exactly the pairs of the window.
      std::set<int> pairs;
      for (const CardRecord& card : board().cards) pairs.insert(card.pair);
      std::set<int> window;
      // Turns card offsets into pair numbers: an offset of 4 with 6 cards covers pairs 3, 4 and 5.
      for (int p = board().deckWindowStart / 2 + 1; p <= board().deckWindowStart / 2 + board().numCards / 2; ++p)
        window.insert(p);
      EXPECT_EQ(pairs, window);
    }
  }
  // Numbers up to ten on layout 13 shows deck pairs 6–10.
  app().game().begin(game(1, 10, 2));
  // The offset is 10 and the board holds ten cards, so the window starts at pair 10 / 2 + 1 = 6.
  dealLayout(13);
  std::set<int> pairs;
  for (const CardRecord& card : board().cards) pairs.insert(card.pair);
  EXPECT_EQ(pairs, (std::set<int>{6, 7, 8, 9, 10}));
}

TEST_F(DealTest, CardsSitInTheirSlotsFaceDownAndTheBoardSlidesInCentred) {
  app().game().begin(game(4, {}, 2));
  for (int layout = 1; layout <= flindle::kLayoutCount; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    dealLayout(layout);
    const auto& slots = flindle::layoutSlots(layout);
    ASSERT_EQ(board().cards.size(), slots.size());
    EXPECT_EQ(board().numCards, static_cast<int>(slots.size()));
    EXPECT_EQ(board().totalPairs, static_cast<int>(slots.size()) / 2);
    // The group starts 800 - 256 = 544 units right of its target, which puts the board's middle at
    // 800 before it slides to 256.
    EXPECT_EQ(app().game().groups().cardGroup->x, board().cardTransTargetX + 800 - 256) << "starts at x 800";
    // Long enough for both the slide and the 550 ms wait before the cards take taps.
    scenario_.waitMs(720);
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    std::map<int, int> perPair;
    for (const CardRecord& card : board().cards) {
      // Card ids count from 1 and slots from 0. Looking the slot up by id keeps the check
      // independent of the order of the cards in the list.
      const auto& slot = slots[static_cast<size_t>(card.id - 1)];
      EXPECT_EQ(card.origX, slot.x);
      EXPECT_EQ(card.origY, slot.y);
      EXPECT_EQ(card.initY, slot.y);
      EXPECT_EQ(card.view->x, slot.x);
      EXPECT_EQ(card.view->y, slot.y);
      EXPECT_FALSE(card.face);
      EXPECT_EQ(card.view->name, "card" + std::to_string(card.id));
      EXPECT_TRUE(card.view->hasTouchListener()) << "cards take taps 550 ms after the deal";
      ++perPair[card.pair];
      engine::Point centre = card.view->contentCenter();
      xMin = std::min(xMin, centre.x);
      xMax = std::max(xMax, centre.x);
      yMin = std::min(yMin, centre.y);
      yMax = std::max(yMax, centre.y);
    }
    // With the card count checked above, two of each pair means the board can be cleared
    // completely.
    for (const auto& [pair, n] : perPair) EXPECT_EQ(n, 2) << "pair " << pair;
    // Layouts 13 and 17 rest ten units lower than the others.
    float restY = (layout == 13 || layout == 17) ? 202.f : 192.f;
    EXPECT_NEAR((xMin + xMax) / 2, 256, 0.01);
    EXPECT_NEAR((yMin + yMax) / 2, restY, 0.01);
    ASSERT_TRUE(board().peekButton);
    EXPECT_EQ(board().peekButton->alpha, 1);
    EXPECT_EQ(board().peekButton->rotation, -15);
    EXPECT_EQ(app().chrome.backButton->alpha, 1) << "the back button comes with the board";
  }
}

TEST_F(DealTest, TheDealMutesTheLayersNotYetEarnedAndWakesTheCardsAfter550Ms) {
  struct Case {
    int reward;
    bool music;
    std::vector<int> muted;
  };
  // Each reward earned leaves one more music channel sounding: with none, channels 2 to 4 are
  // muted, with two only channel 4. With the music off the deal sends no mute at all.
  const Case cases[] = {{0, true, {2, 3, 4}}, {1, true, {3, 4}}, {2, true, {4}}, {3, true, {}}, {0, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("reward " + std::to_string(c.reward) + (c.music ? " music on" : " music off"));
    app().savedData.setBool("enableMusic", c.music);
    app().game().begin(game(1, 3, 2));
    // Set after begin(), whose own deal ran before this value was in place. The board is therefore
    // cleared and dealt once more with the reward known.
    app().game().rewards().reward = c.reward;
    app().game().board().clearBoard();
    // The audio log keeps growing over the whole test, so only the entries after this point belong
    // to the deal.
    size_t from = scenario_.audio().size();
    app().game().board().addCards();
    std::vector<int> muted;
    for (size_t i = from; i < scenario_.audio().size(); ++i) {
      const auto& op = scenario_.audio()[i];
      if (op.op == "volume" && op.volume == 0) muted.push_back(op.channel);
    }
    EXPECT_EQ(muted, c.muted);
    // At 60 frames a second, 32 frames stop just short of the 550 ms and two more pass it. This
    // pins the delay to within two frames.
    scenario_.frames(32);  // 533 ms
    EXPECT_FALSE(board().cards[0].view->hasTouchListener());
    scenario_.frames(2);  // 567 ms
    for (const CardRecord& card : board().cards) EXPECT_TRUE(card.view->hasTouchListener());
    EXPECT_TRUE(app().director.inputOpen());
    EXPECT_TRUE(board().automaticPeek);
  }
}

TEST_F(DealTest, CardBacksFollowTheGamesOrderStartingAtItsSecondEntry) {
  app().game().begin(game(1, 5, 2));
  // A copy, so the expected designs stay fixed while further boards are dealt.
  std::array<int, 6> order = board().cardBacks;
  std::set<int> designs(order.begin(), order.end());
  EXPECT_EQ(designs.size(), 6u);
  for (int deal = 0; deal < 7; ++deal) {
    // Positions run from 1 to 6 and the first board takes the second: deal 0 gives 2, deal 4 gives
    // 6, deal 5 wraps to 1 and deal 6 is back at 2.
    int position = (deal + 1) % 6 + 1;
    EXPECT_EQ(board().currentBack, position);
    // The position is a place in the shuffled order, and the number found there names the picture.
    // The star colour goes by that design number too, not by the position.
    int design = order[static_cast<size_t>(position - 1)];
    const auto& back = std::static_pointer_cast<engine::Image>(board().cards[0].view);
    EXPECT_EQ(back->resourceName(), "Images/cardBG" + std::to_string(design) + ".png");
    EXPECT_EQ(board().backStarColour.r, flindle::kCardBackStarColours[static_cast<size_t>(design - 1)].r);
    // Dealt after the checks, because each deal moves the back on by one. The layout chosen makes
    // no difference here.
    dealLayout(5);
  }
}

// Within a group the layouts come in random order, so each group is compared as a set. The groups
// themselves must follow one another, from the smaller boards to the larger.
TEST_F(DealTest, LevelOrderPlaysTheGroupsInTurnThenRandomLayouts) {
  struct Case {
    GameOptions options;
    std::vector<std::set<int>> groups;
    int randomFrom, randomTo;
  };
  const Case cases[] = {
      {game(1, 3, 2), {{2, 3, 6}, {4, 5, 7}, {1, 8}}, 1, 8},
      {game(1, 5, 1), {{2, 3, 6}, {4, 5, 7}, {1, 8, 10}, {9, 11, 12, 16}, {13, 14, 15, 17}}, 9, 17},
      // Every numbers game up to three takes the short list; a picture game ignores the range.
      {game(3, 3, 2), {{2, 3, 6}, {4, 5, 7}, {1, 8}}, 1, 8},
      {game(5, 3, 2), {{2, 3, 6}, {4, 5, 7}, {1, 8, 10}, {9, 11, 12, 16}, {13, 14, 15, 17}}, 9, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("game ") + c.options.game->name);
    app().game().begin(c.options);
    std::vector<int> played;
    for (const auto& group : c.groups) {
      std::set<int> seen;
      for (size_t i = 0; i < group.size(); ++i) {
        // The board being read is already dealt, the first by begin() and the others by the end of
        // the previous turn.
        seen.insert(board().layout);
        played.push_back(board().layout);
        // What the end of a board does to the level order, then the next deal.
        board().levelOrder.erase(board().levelOrder.begin());
        app().game().board().clearBoard();
        app().game().board().addCards();
      }
      EXPECT_EQ(seen, group);
    }
    // The last deal above found the order empty, so the board now on the table is the first of the
    // random ones.
    EXPECT_TRUE(board().levelOrder.empty());
    std::set<int> randomLayouts;
    // Thirty draws from eight or nine layouts; more than four different ones must appear, which a
    // draw stuck on one value would fail.
    for (int extra = 0; extra < 30; ++extra) {
      EXPECT_GE(board().layout, c.randomFrom);
      EXPECT_LE(board().layout, c.randomTo);
      randomLayouts.insert(board().layout);
      // Every deck shuffle reseeds from the clock in whole seconds: boards dealt within one second
      // draw the same layout, so give each board its second.
      scenario_.waitMs(1000);
      app().game().board().clearBoard();
      app().game().board().addCards();
    }
    EXPECT_GT(randomLayouts.size(), 4u);
  }
}

TEST_F(DealTest, FacesDrawDigitsPicturesAndGroupsAsTheCatalogueSays) {
  struct Copy {
    std::string image;
    float x, scale;
    bool mirrored;
  };
  struct Case {
    CardKind kind;
    int count;
    std::string picture;
    int item;
    std::vector<Copy> expected;  // after the blank face; x and mirror checked only for fixed layouts
  };
  // Ten is drawn as two digits side by side, each a little smaller than a single digit. Item 28
  // uses the picture cardItem33, so item numbers are not file numbers.
  const Case cases[] = {
      {CardKind::Number, 3, "", 0, {{"Images/3Digit.png", 0, 0.8f, false}}},
      {CardKind::Number,
       10,
       "",
       0,
       {{"Images/1Digit.png", -14.5f, 0.73f, false}, {"Images/0Digit.png", 9.5f, 0.73f, false}}},
      {CardKind::Picture, 0, "guitar", 0, {{"Images/guitar.png", 0, 0.85f, false}}},
      {CardKind::Picture, 0, "cardItem1", 0, {{"Images/cardItem1.png", 0, 0.9f, false}}},
      {CardKind::Group, 1, "", 28, {{"Images/cardItem33.png", 0, 1.0f, false}}},
  };
  engine::GroupRef parent = app().engine().display().newGroup();
  flindle::CardFaces faces(app());
  for (const Case& c : cases) {
    CardRecord card;
    card.kind = c.kind;
    card.count = c.count;
    card.pictureName = c.picture;
    card.item = c.item;
    engine::GroupRef face = faces.drawFace(*parent, card);
    // Child 0 is the blank card, so the drawn things start at child 1 and the count is one higher
    // than theirs.
    ASSERT_EQ(face->numChildren(), c.expected.size() + 1);
    EXPECT_EQ(std::static_pointer_cast<engine::Image>(face->child(0))->resourceName(), "Images/blankWideCard.png");
    for (size_t i = 0; i < c.expected.size(); ++i) {
      auto image = std::static_pointer_cast<engine::Image>(face->child(i + 1));
      EXPECT_EQ(image->resourceName(), c.expected[i].image);
      EXPECT_FLOAT_EQ(image->x, c.expected[i].x);
      EXPECT_FLOAT_EQ(image->xScale, c.expected[i].scale);
      EXPECT_EQ(image->mirrored, c.expected[i].mirrored);
    }
  }
  // Groups: n copies placed by one of the count's patterns, at count scale × item scale; the coin
  // and the compass are never mirrored, the pig follows the pattern's flags.
  std::set<size_t> patternsSeen;
  for (int count = 1; count <= 10; ++count) {
    for (int item : {1, 28, 33}) {
      for (int draw = 0; draw < 6; ++draw) {
        CardRecord card;
        card.kind = CardKind::Group;
        card.count = count;
        card.item = item;
        engine::GroupRef face = faces.drawFace(*parent, card);
        ASSERT_EQ(face->numChildren(), static_cast<size_t>(count) + 1);
        const auto& patterns = app().cardCatalogue().patterns(count);
        // The pattern count stands for "none found", as it is one past the last valid index; the
        // assertion below relies on that.
        size_t matched = patterns.size();
        for (size_t p = 0; p < patterns.size(); ++p) {
          // A pattern matches only when all its places agree with the copies, in order. The
          // coordinates are compared exactly, so a face that shifted or rounded them would match
          // none.
          bool same = true;
          for (int i = 0; i < count; ++i)
            same = same && face->child(static_cast<size_t>(i) + 1)->x == patterns[p][static_cast<size_t>(i)].x &&
                   face->child(static_cast<size_t>(i) + 1)->y == patterns[p][static_cast<size_t>(i)].y;
          if (same) matched = p;
        }
        ASSERT_LT(matched, patterns.size()) << "count " << count;
        // Count 3 is drawn 18 times, three items with six draws each, which gives the random
        // choice room to show more than one pattern.
        if (count == 3) patternsSeen.insert(matched);
        const auto& thing = app().cardCatalogue().item(item);
        for (int i = 0; i < count; ++i) {
          auto copy = face->child(static_cast<size_t>(i) + 1);
          const auto& place = patterns[matched][static_cast<size_t>(i)];
          EXPECT_FLOAT_EQ(copy->xScale, app().cardCatalogue().countScale(count) * thing.s);
          EXPECT_EQ(copy->rotation, place.rotation);
          // Only item 1 may be mirrored, and then just where the pattern's place asks for it; for
          // the other two items the flag must have no effect.
          EXPECT_EQ(copy->mirrored, item == 1 && place.mirror == 1);
        }
      }
    }
  }
  EXPECT_GT(patternsSeen.size(), 1u) << "the pattern is drawn anew each time";
  // The group was made on the app's own display, so it is taken off again once the faces are
  // checked.
  parent->removeSelf();
}

TEST_F(DealTest, EachCardSpeaksItsNumberItsPictureOrItsItemsInTheRightNumber) {
  // Game 1 is left out because its number cards are already covered by game 2, which pairs a
  // number with a group of things. The range of 10 matters only to the number games.
  for (int match : {2, 3, 4, 5}) {
    app().game().begin(game(match, 10, 2));
    dealLayout(14);
    for (const CardRecord& card : board().cards) {
      ASSERT_TRUE(card.sound);
      std::string expected;
      if (card.kind == CardKind::Number) {
        expected = app().sounds().numberWord(card.count)->resourceName;
      } else if (card.kind == CardKind::Picture) {
        expected = "Audio/" + app().cardCatalogue().findPicture(card.pictureName)->clip + ".mp3";
      } else {
        const auto& item = app().cardCatalogue().item(card.item);
        // The clip follows the number of things on the card: one takes the singular, two or more
        // the plural.
        expected = "Audio/" + (card.count == 1 ? item.singular : item.plural) + ".mp3";
      }
      EXPECT_EQ(card.sound->resourceName, expected) << "card " << card.id;
    }
  }
}

}  // namespace
