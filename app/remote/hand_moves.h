#pragma once
// Where the board's hand goes on a direction key: along the layout's rows and columns, over the
// cards still in play, wrapping around a row (and a column, except on the staggered layouts 11, 13
// and 17) before it tries any card further that way. Layout 10's two rings are walked by slot.
#include <string>
#include <vector>

namespace flindle {

struct HandSlot {
  float origX = 0, origY = 0;
  bool inPlay = false;  // not found, not the raised first card of a pair
};

// Columns of the staggered layouts match within this distance.
inline constexpr float kStaggeredColumnTolerance = 100;

// `slots[i]` is slot i + 1. Returns the slot the hand goes to, or `current` when none fits.
int nextHandSlot(const std::vector<HandSlot>& slots, int current, int layout, const std::string& direction);

}  // namespace flindle
