/*
 * Chooses the next slot for a direction key by running an ordered list of scans over the cards in
 * play. Each step pairs a scan order with a test, and the first step to find a card decides, so
 * the order of the steps is the order of preference. Nothing is kept between calls.
 */
#include "app/remote/hand_moves.h"

#include <cmath>
#include <functional>

namespace flindle {

namespace {

using Fits = std::function<bool(int slot, const HandSlot& card)>;

// The first slot in play that fits, scanning upwards (1 → N) or downwards (N → 1); 0 for none.
int scan(const std::vector<HandSlot>& slots, bool upwards, const Fits& fits) {
  const int n = static_cast<int>(slots.size());
  for (int i = 0; i < n; ++i) {
    // With four slots this visits 1, 2, 3, 4 or 4, 3, 2, 1. The first fit wins, not the nearest,
    // so slot numbering settles ties.
    const int slot = upwards ? i + 1 : n - i;
    const HandSlot& card = slots[static_cast<size_t>(slot - 1)];
    if (card.inPlay && fits(slot, card)) return slot;
  }
  return 0;
}

bool isStaggered(int layout) { return layout == 6 || layout == 11 || layout == 13 || layout == 17; }
bool columnsNeverWrap(int layout) { return layout == 11 || layout == 13 || layout == 17; }

}  // namespace

int nextHandSlot(const std::vector<HandSlot>& slots, int current, int layout, const std::string& direction) {
  if (current < 1 || current > static_cast<int>(slots.size())) return current;
  const HandSlot c = slots[static_cast<size_t>(current - 1)];
  const bool ring = layout == 10;
  // Exact comparison: cards of one row must carry the identical origY.
  auto sameRow = [&](const HandSlot& card) { return card.origY == c.origY; };
  auto sameColumn = [&](const HandSlot& card) { return card.origX == c.origX; };
  auto nearColumn = [&](const HandSlot& card) { return std::fabs(card.origX - c.origX) < kStaggeredColumnTolerance; };
  // At function scope: the stored steps below run after the branch that adds them has ended.
  const bool down = direction == "down";
  // Larger origY is lower on the screen, so "further" flips its comparison with the direction.
  auto further = [&](const HandSlot& card) { return down ? card.origY > c.origY : card.origY < c.origY; };
  auto behind = [&](const HandSlot& card) { return down ? card.origY < c.origY : card.origY > c.origY; };

  std::vector<std::pair<bool, Fits>> steps;  // scan direction (true: 1 → N) and test, in order
  if (direction == "right") {
    // On the ring with slots 1 to 5 in play, "right" from 3 finds 4; from 5 nothing fits, and the
    // next step, which accepts any card, gives 1.
    steps.push_back({true, [&](int slot, const HandSlot& card) {
                       return ring ? slot > current : sameRow(card) && card.origX > c.origX;
                     }});
    steps.push_back({true, [&](int, const HandSlot& card) { return ring || (sameRow(card) && card.origX < c.origX); }});
    steps.push_back({true, [&](int, const HandSlot& card) { return card.origX > c.origX; }});
  } else if (direction == "left") {
    // Scans downwards so that the closest lower slot is met first: on the ring, "left" from 3
    // finds 2.
    steps.push_back({false, [&](int slot, const HandSlot& card) {
                       return ring ? slot < current : sameRow(card) && card.origX < c.origX;
                     }});
    steps.push_back(
        {false, [&](int, const HandSlot& card) { return ring || (sameRow(card) && card.origX > c.origX); }});
    steps.push_back({true, [&](int, const HandSlot& card) { return card.origX < c.origX; }});
  } else if (direction == "down" || direction == "up") {
    // On staggered layouts a column offset of 99 still matches and 100 does not; the others need
    // an equal origX.
    steps.push_back({down, [&](int, const HandSlot& card) {
                       return further(card) && (isStaggered(layout) ? nearColumn(card) : sameColumn(card));
                     }});
    if (!columnsNeverWrap(layout))
      steps.push_back({down, [&](int, const HandSlot& card) { return sameColumn(card) && behind(card); }});
    // The last resort ignores columns and scans from slot 1 for "up" as well as "down".
    steps.push_back({true, [&](int, const HandSlot& card) { return further(card); }});
  }
  // Slots start at 1, so a result of 0 reads as false and the next step is tried.
  for (const auto& [upwards, fits] : steps)
    if (int found = scan(slots, upwards, fits)) return found;
  return current;
}

}  // namespace flindle
