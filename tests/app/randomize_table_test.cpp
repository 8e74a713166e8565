/*
 * Checks that randomizeTable shuffles a vector in place, hands back that same vector and reseeds
 * the engine's shared random generator from the current second. The generator is the state that
 * ties these tests together: a number drawn right after a shuffle shows which seed the shuffle
 * left behind. Waits of 500 ms and 1000 ms decide whether two shuffles share a seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/shell/randomize_table.h"
#include "tests/support/engine_fixture.h"

namespace {

class RandomizeTableTest : public testing_support::EngineFixture {};

TEST_F(RandomizeTableTest, ShufflesInPlaceKeepingEveryEntry) {
  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 1);
  std::vector<int>& same = flindle::randomizeTable(engine(), list);
  EXPECT_EQ(&same, &list);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(10);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(sorted, expected);
}

TEST_F(RandomizeTableTest, WithinOneSecondTheSamePermutationIsAppliedAndLaterDrawsRepeat) {
  std::vector<int> first = {1, 2, 3, 4, 5, 6, 7, 8}, second = first;
  flindle::randomizeTable(engine(), first);
  int drawAfterFirst = engine().random().between(1, 1000000);
  waitMs(500);  // still the same wall-clock second
  flindle::randomizeTable(engine(), second);
  int drawAfterSecond = engine().random().between(1, 1000000);
  EXPECT_EQ(first, second);
  EXPECT_EQ(drawAfterFirst, drawAfterSecond);

  // Shuffling the shuffled list again applies the permutation twice.
  std::vector<int> twice = first;
  flindle::randomizeTable(engine(), twice);
  std::vector<int> expected(8);
  // The list began as 1 to 8, so each value in first names the position it came from. If first[0]
  // is 3, a second pass puts first[2] at the front.
  for (size_t i = 0; i < 8; ++i) expected[i] = first[static_cast<size_t>(first[i] - 1)];
  EXPECT_EQ(twice, expected);
}

TEST_F(RandomizeTableTest, EmptyAndSingleListsStayAsTheyAreButStillReseed) {
  std::vector<int> empty, single = {7};
  engine().random().seed(12345);
  // Drawn from the fixed seed 12345, so a different number after the empty shuffle shows that it
  // reseeded.
  int unseeded = engine().random().between(1, 1000000);
  flindle::randomizeTable(engine(), empty);
  int afterEmpty = engine().random().between(1, 1000000);
  flindle::randomizeTable(engine(), single);
  int afterSingle = engine().random().between(1, 1000000);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(single, std::vector<int>{7});
  EXPECT_EQ(afterEmpty, afterSingle) << "both reseeded from the same second";
  EXPECT_NE(unseeded, afterEmpty);
}

TEST_F(RandomizeTableTest, LaterSecondsGiveOtherOrders) {
  std::vector<int> base = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<std::vector<int>> seen;
  for (int second = 0; second < 5; ++second) {
    std::vector<int> list = base;
    seen.push_back(flindle::randomizeTable(engine(), list));
    waitMs(1000);
  }
  std::sort(seen.begin(), seen.end());
  // unique only merges neighbours, hence the sort. More than 3 means at least four distinct orders
  // out of five, which tolerates one coincidence.
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 3);
}

}  // namespace
