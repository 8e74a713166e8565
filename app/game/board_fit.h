#pragma once
// Where a board stands and how large: on a phone the board is scaled up, as a whole, into the room
// the screen leaves around the corner buttons; elsewhere it stays as laid out.
#include <vector>

#include "app/shell/screen_geometry.h"
#include "engine/display/geometry.h"

namespace flindle {

struct BoardPlacement {
  float scale = 1;
  float centreX = 0, centreY = 0;  // content point the board's bounds are centred on
};

// `board` is the cards' outer bounds at scale 1 and `cardWidth` one card's; `keepClear` the corner
// buttons' content bounds. `asLaidOut` is where the board stands when it is not scaled.
BoardPlacement fitBoard(const ScreenGeometry& g, const engine::Bounds& board, float cardWidth,
                        const std::vector<engine::Bounds>& keepClear, BoardPlacement asLaidOut);

}  // namespace flindle
