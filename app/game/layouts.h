#pragma once
// The seventeen board layouts: slot positions in slot-number order, the level groups they are
// played in, and the fixed window offsets of the numbers games.
#include <optional>
#include <vector>

namespace flindle {

struct SlotPosition {
  float x, y;
};

inline constexpr int kLayoutCount = 17;

// Slots of layout 1–17, slot i at index i − 1, relative to the top-left-most slot.
const std::vector<SlotPosition>& layoutSlots(int layout);
int layoutCardCount(int layout);
// The difficulty groups in play order: the short list for numbers up to three, else the full one.
const std::vector<std::vector<int>>& levelGroups(bool numbersUpToThree);
// Numbers games while the level order lasts; empty where the offset is drawn at random.
std::optional<int> fixedWindowOffset(int layout);

}  // namespace flindle
