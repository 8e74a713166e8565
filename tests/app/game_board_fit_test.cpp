// Boards on a phone: scaled up as a whole into the room around the corner buttons, cards and gaps
// big enough for small fingers; tablets, TVs and screens of unknown size keep the board as laid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/game/card_faces.h"
#include "app/game/layouts.h"
#include "tests/app/game_scenario.h"

namespace {

using game_testing::GameScenario;

// A 6-inch phone, held either way, and a 10-inch tablet.
constexpr float kPhonePixelsPerMm = 17.6f, kTabletPixelsPerMm = 10.1f;

struct CardBox {
  float left, top, right, bottom;  // content units
};

CardBox boxOf(GameScenario& s, const flindle::CardRecord& card) {
  const engine::Group& group = *s.app().game().groups().cardGroup;
  // The slot, not the view: a wiggling show-me card turns inside its slot.
  engine::Point a = group.localToContent({card.origX - flindle::kCardWidth / 2, card.origY - flindle::kCardHeight / 2});
  engine::Point b = group.localToContent({card.origX + flindle::kCardWidth / 2, card.origY + flindle::kCardHeight / 2});
  return {a.x, a.y, b.x, b.y};
}

bool overlaps(const CardBox& c, const engine::Bounds& b) {
  return c.left < b.xMax && c.right > b.xMin && c.top < b.yMax && c.bottom > b.yMin;
}

struct BoardFigures {
  float cardMm = 0, gapMm = 1e9f;
  bool clearOfButtons = true, onScreen = true;
};

// Deals the layout in show-me mode (every card face up) and measures it once it has slid in.
BoardFigures measure(GameScenario& s, int layout, float pixelsPerMm) {
  s.deal(game_testing::game(4, std::nullopt, 1), layout);
  s.scenario().waitMs(700);
  const engine::ContentArea& area = s.app().engine().area();
  const float mmPerUnit = area.scale / pixelsPerMm;
  BoardFigures f;
  std::vector<CardBox> boxes;
  for (const flindle::CardRecord& card : s.board().cards) boxes.push_back(boxOf(s, card));
  f.cardMm = (boxes[0].right - boxes[0].left) * mmPerUnit;
  const flindle::ScreenGeometry& g = s.app().geometry;
  std::vector<engine::Bounds> buttons = {s.app().chrome.backButton->contentBounds()};
  if (s.board().peekButton) buttons.push_back(s.board().peekButton->contentBounds());
  for (size_t i = 0; i < boxes.size(); ++i) {
    const CardBox& c = boxes[i];
    for (const engine::Bounds& button : buttons) f.clearOfButtons = f.clearOfButtons && !overlaps(c, button);
    f.onScreen = f.onScreen && c.left >= g.screenOriginX && c.right <= g.screenEdgeX && c.top >= g.screenOriginY &&
                 c.bottom <= g.screenEdgeY;
    for (size_t j = 0; j < boxes.size(); ++j) {
      if (i == j) continue;
      const CardBox& d = boxes[j];
      // Neighbours beside each other or above each other, by a finger's aim at either card's
      // middle: layout 17's staggered middle row shares one unit of width with the rows around it.
      const float aim = (c.right - c.left) / 4;
      if (std::min(c.bottom, d.bottom) - std::max(c.top, d.top) > aim && d.left >= c.right)
        f.gapMm = std::min(f.gapMm, (d.left - c.right) * mmPerUnit);
      if (std::min(c.right, d.right) - std::max(c.left, d.left) > aim && d.top >= c.bottom)
        f.gapMm = std::min(f.gapMm, (d.top - c.bottom) * mmPerUnit);
    }
  }
  return f;
}

TEST(BoardFitTest, EveryLayoutOnAPhoneHasCardsAndGapsForSmallFingersClearOfTheCornerButtons) {
  GameScenario s("Google Play", 2436, 1125, kPhonePixelsPerMm);
  std::printf("6-inch phone at 2436x1125: layout, cards, card width mm, smallest gap mm\n");
  for (int layout = 1; layout <= flindle::kLayoutCount; ++layout) {
    BoardFigures f = measure(s, layout, kPhonePixelsPerMm);
    const int cards = flindle::layoutCardCount(layout);
    std::printf("  %2d  %2d cards  %5.1f mm  %4.1f mm\n", layout, cards, f.cardMm, f.gapMm);
    SCOPED_TRACE("layout " + std::to_string(layout));
    EXPECT_GE(f.cardMm, cards <= 6 ? 15.0f : 13.0f);
    EXPECT_GE(f.gapMm, 3.0f);
    EXPECT_TRUE(f.clearOfButtons);
    EXPECT_TRUE(f.onScreen);
  }
  // The corner buttons stand a fingertip inside the glass's edge.
  s.deal(game_testing::game(4, std::nullopt, 2), 1);
  const flindle::ScreenGeometry& g = s.app().geometry;
  const float mmPerUnit = s.app().engine().area().scale / kPhonePixelsPerMm;
  const engine::Bounds back = s.app().chrome.backButton->contentBounds();
  const engine::Bounds peek = s.board().peekButton->contentBounds();
  const float backMm = std::min(back.xMin - g.screenOriginX, back.yMin - g.screenOriginY) * mmPerUnit;
  const float peekMm = std::min(g.screenEdgeX - peek.xMax, peek.yMin - g.screenOriginY) * mmPerUnit;
  std::printf("  back button %.1f mm and peek button %.1f mm from the edge\n", backMm, peekMm);
  EXPECT_GE(backMm, 4.0f);
  EXPECT_GE(peekMm, 4.0f);

  // The scaled board still answers a finger where its cards are drawn.
  s.deal(game_testing::game(4, std::nullopt, 2), 17);
  s.tapCard(10);
  s.scenario().waitMs(100);
  EXPECT_EQ(s.board().chosen, std::vector<int>{10});
}

TEST(BoardFitTest, TabletsAndScreensOfUnknownSizeKeepTheBoardAsLaidOut) {
  struct Case {
    int width, height;
    float pixelsPerMm;
  };
  for (Case c : {Case{2048, 1536, kTabletPixelsPerMm}, Case{1024, 768, 0}, Case{2436, 1125, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GameScenario s("Google Play", c.width, c.height, c.pixelsPerMm);
    for (int layout : {1, 13, 17}) {
      s.deal(game_testing::game(4, std::nullopt, 2), layout);
      const engine::Group& group = *s.app().game().groups().cardGroup;
      EXPECT_EQ(group.xScale, 1);
      // As laid out: centred on the content area, layouts 13 and 17 ten units lower.
      float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
      for (const flindle::SlotPosition& slot : flindle::layoutSlots(layout)) {
        xMin = std::min(xMin, slot.x), xMax = std::max(xMax, slot.x);
        yMin = std::min(yMin, slot.y), yMax = std::max(yMax, slot.y);
      }
      EXPECT_FLOAT_EQ(s.board().cardTransTargetX, 256 - (xMin + xMax) / 2);
      EXPECT_FLOAT_EQ(group.y, 192 + (layout == 13 || layout == 17 ? 10 : 0) - (yMin + yMax) / 2);
    }
  }
}

TEST(BoardFitTest, TheBoardTakesTheRoomItHasAgainWhenThePhoneIsTurned) {
  GameScenario s("Google Play", 2436, 1125, kPhonePixelsPerMm);
  s.deal(game_testing::game(4, std::nullopt, 2), 14);
  const float landscape = s.app().game().groups().cardGroup->xScale;
  EXPECT_GT(landscape, 1.2f);
  s.scenario().resize(1125, 2436);
  s.scenario().frames(1);
  EXPECT_EQ(s.app().game().groups().cardGroup->xScale, 1);
  s.scenario().resize(2436, 1125);
  s.scenario().frames(1);
  EXPECT_EQ(s.app().game().groups().cardGroup->xScale, landscape);
  EXPECT_TRUE(measure(s, 14, kPhonePixelsPerMm).clearOfButtons);
}

}  // namespace
