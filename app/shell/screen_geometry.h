#pragma once
// Where the screen's edges lie in content units, and the coloured panel's three rest heights,
// worked out from the content area whenever the screen takes a new size or shape.
#include "engine/display/content_area.h"

namespace flindle {

struct ScreenGeometry {
  float center = 256, halfW = 256, halfH = 192;
  float screenOriginX = 0, screenOriginY = 0;
  float safeScreenOriginX = 0, safeScreenOriginY = 0;
  float screenEdgeX = 512, screenEdgeY = 384;
  float underlinePositionLow = 384 / 0.695f;
  float underlinePositionMid = 384 / 0.819f;
  float underlinePositionTop = 192;

  // The right edge of the safe area, taken in as far from the screen's edge as the left one.
  float safeScreenEdgeX() const { return screenEdgeX - (safeScreenOriginX - screenOriginX); }
};

ScreenGeometry screenGeometryFor(const engine::ContentArea& area);

}  // namespace flindle
