/*
 * Holds the fixed tables that describe the boards and answers lookups by layout number, counted
 * from 1. The slot table is the base: card counts are read from it, and the level groups and
 * window offsets refer to its layouts by number. The tables are built on first use and handed out
 * by constant reference, so callers can keep the reference.
 */
#include "app/game/layouts.h"

#include <array>

namespace flindle {

const std::vector<SlotPosition>& layoutSlots(int layout) {
  static const std::array<std::vector<SlotPosition>, kLayoutCount> slots = {{
      {{0, 0}, {0, 100}, {85, 0}, {85, 100}},
      {{0, 50}, {164, 50}, {82, 0}, {82, 100}},
      {{0, 0}, {85, 0}, {170, 0}, {255, 0}},
      {{0, 0}, {180, 0}, {69, 86}, {249, 86}},
      {{0, 0}, {0, 100}, {85, 0}, {85, 100}, {170, 0}, {170, 100}},
      {{85, 0}, {42.5f, 100}, {127.5f, 100}, {0, 200}, {85, 200}, {170, 200}},
      {{0, 0}, {170, 0}, {0, 100}, {85, 100}, {170, 100}, {85, 200}},
      {{0, 0}, {85, 0}, {85, 100}, {170, 100}, {170, 200}, {255, 200}},
      {{0, 0}, {0, 100}, {85, 0}, {85, 100}, {170, 0}, {170, 100}, {255, 0}, {255, 100}},
      {{0, 50}, {85, 0}, {170, 0}, {255, 50}, {0, 150}, {85, 200}, {170, 200}, {255, 150}},
      {{0, 0}, {150, 0}, {300, 0}, {75, 100}, {225, 100}, {0, 200}, {150, 200}, {300, 200}},
      {{0, 0}, {255, 0}, {0, 100}, {85, 100}, {170, 100}, {255, 100}, {0, 200}, {255, 200}},
      {{34.5f, 0},
       {119.5f, 0},
       {0, 100},
       {154, 100},
       {239, 100},
       {324, 100},
       {409, 100},
       {34.5f, 200},
       {119.5f, 200},
       {239, 200}},
      {{0, 0}, {0, 100}, {85, 0}, {85, 100}, {170, 0}, {170, 100}, {255, 0}, {255, 100}, {340, 0}, {340, 100}},
      {{0, 0}, {85, 0}, {170, 0}, {255, 0}, {0, 100}, {255, 100}, {0, 200}, {85, 200}, {170, 200}, {255, 200}},
      {{85, 0}, {255, 0}, {0, 100}, {85, 100}, {170, 100}, {255, 100}, {340, 100}, {0, 200}, {170, 200}, {340, 200}},
      {{0, 0}, {136, 0}, {252, 0}, {388, 0}, {320, 95}, {68, 95}, {0, 190}, {136, 190}, {252, 190}, {388, 190}},
  }};
  // at() checks the range: layout 0 wraps to a huge index and layout 18 gives index 17, and both
  // throw std::out_of_range.
  return slots.at(static_cast<size_t>(layout - 1));
}

// Layouts 1–4 hold 4 cards, 5–8 hold 6, 9–12 hold 8 and 13–17 hold 10, so every board fills up
// with whole pairs.
int layoutCardCount(int layout) { return static_cast<int>(layoutSlots(layout).size()); }

const std::vector<std::vector<int>>& levelGroups(bool numbersUpToThree) {
  // The short list keeps to layouts of 4 or 6 cards, at most three pairs. The full list names each
  // of the 17 layouts once.
  static const std::vector<std::vector<int>> shortList = {{2, 3, 6}, {4, 5, 7}, {1, 8}};
  static const std::vector<std::vector<int>> fullList = {
      {2, 3, 6}, {4, 5, 7}, {1, 8, 10}, {9, 11, 12, 16}, {13, 14, 15, 17}};
  return numbersUpToThree ? shortList : fullList;
}

// Zero is a real offset, as for layout 2, so callers must test whether a value is present and not
// whether it is non-zero. Unknown layout numbers give an empty result here and do not throw.
std::optional<int> fixedWindowOffset(int layout) {
  switch (layout) {
    case 1:
    case 12: return 6;
    case 2:
    case 6:
    case 9: return 0;
    case 3:
    case 5: return 2;
    case 4:
    case 7:
    case 8:
    case 10:
    case 11: return 4;
    case 13: return 10;
    case 16: return 8;
    default: return std::nullopt;  // 14, 15, 17
  }
}

}  // namespace flindle
