// Where the board's hand goes on each direction key, on the real layouts, with found and raised
// cards out of play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game/layouts.h"
#include "app/remote/hand_moves.h"

namespace {

// One row is one key press: the board is built from the layout with the outOfPlay slots dead, the
// hand starts on `from`, and nextHandSlot must answer `to`. Rows share no state, so their order
// doesn't matter and a new case is just a new row.
struct Move {
  int layout;
  int from;
  const char* key;
  // Slot numbers counted from 1, as in `from` and `to`; an empty set leaves the whole board in
  // play.
  std::set<int> outOfPlay;  // found or raised
  // Equal to `from` where the hand has to stay.
  int to;
  // Goes only into the failure message; no check depends on it.
  const char* why;
};

// Turns a layout into the slots the move rule reads. Numbers follow the order of layoutSlots, so
// slot n ends up at index n - 1. Out-of-play slots are kept and flagged false, not dropped,
// because dropping one would renumber every slot after it.
std::vector<flindle::HandSlot> board(int layout, const std::set<int>& outOfPlay) {
  std::vector<flindle::HandSlot> slots;
  int slot = 1;
  for (const flindle::SlotPosition& p : flindle::layoutSlots(layout))
    slots.push_back({p.x, p.y, outOfPlay.count(slot++) == 0});
  return slots;
}

// Layout 5 shows the order of the rules for "right". Its columns hold slots 1-2, 3-4 and 5-6. From
// 1 the hand goes to 3; with 3 out of play it goes on to 5. From 3 with 1 and 5 out, the row has
// no other card, so it drops to 6, the first card further right in another row; 4 is passed over
// because it shares the column of 3. From 5 with 1 and 3 out, nothing lies further right and it
// stays.
TEST(RemoteHandMovesTest, EveryLayoutFollowsItsRowsColumnsAndWraps) {
  // The staggered layouts try the nearby cards first and widen only when these are gone. On layout
  // 11, "down" from 1 gives 4; with 4 out it gives 6, also within 100; with 4 and 6 out it gives
  // 5, the first lower card in slot order.
  const std::vector<Move> moves = {
      // Layout 1: two columns of two.
      {1, 1, "right", {}, 3, "next in the row"},
      {1, 3, "right", {}, 1, "the row wraps"},
      {1, 3, "right", {1}, 3, "alone in its row and rightmost: stays"},
      {1, 1, "down", {}, 2, "next in the column"},
      {1, 2, "down", {}, 1, "the column wraps"},
      {1, 1, "down", {2}, 4, "no other card in the column: the first lower card"},
      {1, 4, "left", {}, 2, "previous in the row"},
      {1, 2, "left", {}, 4, "the row wraps leftwards"},
      {1, 2, "up", {}, 1, "previous in the column"},
      // Layout 2: a diamond; nothing shares a column.
      {2, 1, "right", {}, 2, "same row"},
      {2, 1, "down", {}, 4, "the first lower card in any column"},
      {2, 1, "up", {}, 3, "the first higher card in any column"},
      {2, 3, "left", {}, 1, "no card in the row: the first one further left"},
      // Layout 3: one row.
      {3, 4, "right", {}, 1, "the row wraps"},
      {3, 2, "down", {}, 2, "nothing lower: stays"},
      {3, 1, "left", {4}, 3, "wraps to the highest-numbered card in play of the row"},
      // Layout 4: two offset rows.
      {4, 1, "down", {}, 3, "the first lower card in slot order"},
      {4, 2, "down", {}, 3, "the first lower card in slot order, not the nearest"},
      {4, 4, "up", {}, 1, "the first higher card in slot order"},
      // Layout 5: three columns of two.
      {5, 1, "right", {}, 3, "next in the row"},
      {5, 1, "right", {3}, 5, "a found card is skipped"},
      {5, 3, "right", {1, 5}, 6, "alone in its row: the first card further right in any row"},
      {5, 5, "right", {1, 3}, 5, "alone in its row and rightmost: stays"},
      // Layout 6: staggered rows, matched within 100, columns wrap on an equal x.
      {6, 1, "down", {}, 2, "within 100 below"},
      {6, 2, "down", {}, 4, "within 100 below, first in slot order"},
      {6, 4, "down", {}, 4, "bottom row, no card with an equal x above: stays"},
      {6, 5, "down", {}, 1, "the column wraps to the card with exactly its x"},
      {6, 4, "up", {}, 2, "within 100 above, scanning from the last slot"},
      {6, 1, "up", {}, 5, "top row: wraps to the card with exactly its x"},
      {6, 1, "down", {2}, 3, "a raised card is skipped"},
      // Layout 7.
      {7, 6, "up", {}, 4, "previous in the column"},
      {7, 4, "up", {}, 6, "the column wraps upwards"},
      {7, 1, "right", {}, 2, "next in the row"},
      // Layout 8: a staircase.
      {8, 3, "left", {}, 4, "the row wraps leftwards to the card on its right"},
      {8, 1, "down", {}, 3, "no card below in the column: the first lower card"},
      // Layout 9.
      {9, 1, "left", {}, 7, "wraps to the rightmost card of the row"},
      {9, 1, "left", {7}, 5, "the raised rightmost card is skipped"},
      {9, 8, "right", {}, 2, "wraps to the lowest-numbered card of the row"},
      // Layout 10: two rings walked by slot number.
      {10, 3, "right", {}, 4, "next slot"},
      {10, 8, "right", {}, 1, "wraps from the last slot to the first"},
      {10, 3, "right", {4}, 5, "a found slot is skipped"},
      {10, 1, "left", {}, 8, "wraps from the first slot to the last"},
      {10, 5, "left", {4}, 3, "a raised slot is skipped"},
      {10, 8, "right", {1, 2}, 3, "wraps to the first slot in play"},
      {10, 1, "down", {}, 5, "columns still count for down"},
      {10, 2, "down", {}, 6, "same column lower"},
      // Layout 11: staggered, columns never wrap.
      {11, 1, "down", {}, 4, "within 100 below"},
      {11, 3, "down", {}, 5, "within 100 below"},
      {11, 6, "down", {}, 6, "bottom row: stays, no wrap"},
      {11, 1, "down", {4}, 6, "within 100 below, past a found card"},
      {11, 1, "down", {4, 6}, 5, "none within 100: the first lower card in slot order"},
      {11, 7, "up", {}, 5, "within 100 above, scanning from the last slot"},
      {11, 2, "up", {}, 2, "top row: stays, no wrap"},
      // Layout 12.
      {12, 2, "down", {}, 6, "next in the column"},
      {12, 8, "down", {}, 2, "the column wraps"},
      {12, 3, "right", {4, 5}, 6, "found cards in the row are skipped"},
      // Layout 13: staggered, columns never wrap.
      {13, 2, "down", {}, 4, "within 100 below"},
      {13, 7, "right", {}, 3, "the row wraps to its lowest-numbered card"},
      {13, 9, "down", {}, 9, "bottom row: stays"},
      {13, 8, "up", {}, 3, "within 100 above, scanning from the last slot"},
      // Layout 14.
      {14, 9, "left", {}, 7, "previous in the row"},
      {14, 10, "up", {}, 9, "previous in the column"},
      // Layout 15: a frame.
      {15, 7, "up", {}, 5, "previous in the column"},
      {15, 5, "right", {}, 6, "next in the row across the gap"},
      {15, 6, "right", {}, 5, "the row wraps"},
      // Layout 16.
      {16, 2, "right", {}, 1, "the row wraps"},
      {16, 2, "right", {1}, 7, "no other card in the row: the first card further right"},
      {16, 1, "down", {}, 4, "next in the column"},
      {16, 8, "down", {3}, 8, "bottom row, its column's other card found, nothing lower: stays"},
      // Layout 17: staggered, columns never wrap.
      {17, 1, "down", {}, 6, "within 100 below"},
      {17, 4, "down", {}, 5, "within 100 below"},
      {17, 7, "up", {}, 6, "within 100 above"},
      {17, 7, "down", {}, 7, "bottom row: stays"},
      // Keys that are not directions leave the hand.
      {1, 2, "buttonY", {}, 2, "not a direction"},
  };
  for (const Move& m : moves) {
    // Every row fails at the same line below, so the trace is what tells which row it was.
    SCOPED_TRACE("layout " + std::to_string(m.layout) + " from " + std::to_string(m.from) + " " + m.key + ": " + m.why);
    // The layout goes in twice, once as positions and once as a number, because the rule itself
    // differs by layout: 10 walks "right" and "left" by slot number, and 11 never wraps its
    // columns. Both must name the same layout.
    EXPECT_EQ(flindle::nextHandSlot(board(m.layout, m.outOfPlay), m.from, m.layout, m.key), m.to);
  }
}

// Checks the last fallback on the whole range of layouts: wraps, skips and the searches in other
// rows or columns must all end on the starting slot when it is the only one left.
TEST(RemoteHandMovesTest, WithNoOtherCardInPlayTheHandStays) {
  // Layouts are numbered from 1, so the count itself is included.
  for (int layout = 1; layout <= flindle::kLayoutCount; ++layout) {
    SCOPED_TRACE(layout);
    std::set<int> others;
    // Takes out everything but slot 1; on the four cards of layout 1 that is {2, 3, 4}.
    for (int slot = 2; slot <= flindle::layoutCardCount(layout); ++slot) others.insert(slot);
    // The trace holds only the layout, so the key is added to the message.
    for (const char* key : {"right", "left", "down", "up"})
      EXPECT_EQ(flindle::nextHandSlot(board(layout, others), 1, layout, key), 1) << key;
  }
}

}  // namespace
