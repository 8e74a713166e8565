// Damage held as spans per strip of rows: what is added is covered exactly or a little more, never
// less; near spans are joined, far ones kept apart, and most of the screen becomes all of it.
#include "engine/display/damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 640, kHeight = 480;

bool inside(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects)
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  return false;
}

struct DamageCase {
  const char* name;
  std::vector<PixelRect> added;
  size_t rects;       // rectangles to redraw
  std::int64_t area;  // their pixels
  bool full;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class Spans : public testing::TestWithParam<DamageCase> {};

TEST_P(Spans, CoverWhatWasAddedInFewDisjointRectangles) {
  const DamageCase& c = GetParam();
  Damage damage;
  damage.setScreen(kWidth, kHeight);
  for (const PixelRect& rect : c.added) damage.add(rect);
  const std::vector<PixelRect>& rects = damage.rects();
  EXPECT_EQ(damage.isFull(), c.full);
  EXPECT_EQ(rects.size(), c.rects);
  EXPECT_EQ(damage.area(), c.area);
  std::int64_t sum = 0;
  for (const PixelRect& rect : rects) sum += rect.area();
  EXPECT_EQ(sum, damage.area()) << "rectangles overlap";
  for (const PixelRect& rect : c.added) {
    EXPECT_TRUE(damage.covers(rect));
    for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, kHeight); ++y)
      for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, kWidth); ++x)
        ASSERT_TRUE(inside(rects, x, y)) << x << "," << y << " was added but is not redrawn";
  }
}

constexpr int kGap = Damage::kJoinGap, kStrip = Damage::kStripHeight;

INSTANTIATE_TEST_SUITE_P(
    Cases, Spans,
    testing::Values(
        DamageCase{"NothingAdded", {}, 0, 0, false},
        // Cut into strips and joined again where the strips' spans line up.
        DamageCase{"OneBoxOverManyStrips", {{10, 5, 110, 205}}, 1, 100 * 200, false},
        DamageCase{"OffTheScreenIsClipped", {{-50, -50, 50, 10}}, 1, 50 * 10, false},
        DamageCase{
            "NearSpansOfAStripJoin", {{0, 0, 10, 4}, {10 + kGap - 1, 0, 20 + kGap, 4}}, 1, (20 + kGap) * 4, false},
        DamageCase{"FarSpansStayApart", {{0, 0, 10, 4}, {10 + kGap, 0, 20 + kGap, 4}}, 2, 2 * 10 * 4, false},
        // Joined spans of one strip take the rows of both.
        DamageCase{"JoinedSpansTakeBothRows", {{0, 0, 10, 1}, {20, kStrip - 1, 30, kStrip}}, 1, 30 * kStrip, false},
        DamageCase{"ContainedAddsNothing", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1, 100 * 100, false},
        // A diagonal stroke: a span per strip, each only as wide as the stroke there.
        DamageCase{"ADiagonalFollowsItsOutline",
                   {{0, 0, 20, kStrip}, {100, kStrip, 120, 2 * kStrip}, {200, 2 * kStrip, 220, 3 * kStrip}},
                   3,
                   3 * 20 * kStrip,
                   false},
        DamageCase{"MostOfTheScreenIsAllOfIt", {{0, 0, kWidth, kHeight * 2 / 3}}, 1, kWidth* kHeight, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Damage, TouchesAndCoversAskAboutEveryStripARectangleCrosses) {
  Damage damage;
  damage.setScreen(kWidth, kHeight);
  damage.add({100, 10, 200, 40});
  EXPECT_TRUE(damage.covers({120, 12, 180, 38}));
  EXPECT_FALSE(damage.covers({120, 12, 180, 41})) << "its last row is not damaged";
  EXPECT_TRUE(damage.touches({190, 39, 300, 300}));
  EXPECT_FALSE(damage.touches({0, 0, 100, 480}));
  EXPECT_FALSE(damage.touches({100, 40, 200, 60}));
}

}  // namespace
}  // namespace engine
