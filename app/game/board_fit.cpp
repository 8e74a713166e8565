#include "app/game/board_fit.h"

#include <algorithm>

namespace flindle {

namespace {
constexpr float kEdgeMm = 0.5f;        // between the cards and the screen's top and bottom
constexpr float kSideMm = 1.5f;        // between the cards and the screen's sides
constexpr float kButtonGapMm = 1.5f;   // between the cards and a corner button
constexpr float kLargestCardMm = 20;   // a few big cards stop growing here
}  // namespace

BoardPlacement fitBoard(const ScreenGeometry& g, const engine::Bounds& board, float cardWidth,
                        const std::vector<engine::Bounds>& keepClear, BoardPlacement asLaidOut) {
  if (!g.isPhone() || g.portrait || board.empty || board.width() <= 0 || board.height() <= 0) return asLaidOut;
  const float top = g.screenOriginY + g.mm(kEdgeMm, 0), bottom = g.screenEdgeY - g.mm(kEdgeMm, 0);
  const float left = g.screenOriginX + g.mm(kSideMm, 0), right = g.screenEdgeX - g.mm(kSideMm, 0);
  const float gap = g.mm(kButtonGapMm, 0);

  // Either the full height between the corner buttons, or the full width below them; the board
  // stays centred across the screen, so the narrower side of the span decides.
  float innerLeft = left, innerRight = right, belowButtons = top;
  for (const engine::Bounds& button : keepClear) {
    if (button.empty) continue;
    if (button.center().x < g.center)
      innerLeft = std::max(innerLeft, button.xMax + gap);
    else
      innerRight = std::min(innerRight, button.xMin - gap);
    belowButtons = std::max(belowButtons, button.yMax + gap);
  }
  auto halfSpan = [&](float from, float to) { return std::max(0.0f, std::min(g.center - from, to - g.center)); };
  const float between = std::min(2 * halfSpan(innerLeft, innerRight) / board.width(), (bottom - top) / board.height());
  const float below = std::min(2 * halfSpan(left, right) / board.width(), (bottom - belowButtons) / board.height());

  BoardPlacement placed;
  placed.centreX = g.center;
  if (between >= below) {
    placed.scale = between;
    placed.centreY = (top + bottom) / 2;
  } else {
    placed.scale = below;
    placed.centreY = (belowButtons + bottom) / 2;
  }
  if (cardWidth > 0) placed.scale = std::min(placed.scale, g.mm(kLargestCardMm, 0) / cardWidth);
  if (placed.scale <= 1) return asLaidOut;
  return placed;
}

}  // namespace flindle
