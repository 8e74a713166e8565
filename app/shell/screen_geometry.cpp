#include "app/shell/screen_geometry.h"

#include <algorithm>

namespace flindle {

ScreenGeometry screenGeometryFor(const engine::ContentArea& area, float pixelsPerMm) {
  ScreenGeometry g;
  g.center = g.halfW = area.contentWidth / 2;
  g.halfH = area.contentHeight / 2;
  g.screenOriginX = area.screenOriginX;
  g.safeScreenOriginX = area.safeOriginX;
  g.screenEdgeX = area.screenEdgeX;
  // A portrait screen shows the game whole in a band across its middle, with nothing drawn above
  // or below: what hangs on the top or bottom edge hangs on the band's. On a landscape screen the
  // band is the screen.
  g.screenOriginY = std::max(area.screenOriginY, 0.0f);
  g.safeScreenOriginY = std::max(area.safeOriginY, 0.0f);
  g.screenEdgeY = std::min(area.screenEdgeY, area.contentHeight);
  g.underlinePositionLow = area.contentHeight / 0.695f;
  g.underlinePositionMid = area.contentHeight / 0.819f;
  g.underlinePositionTop = area.viewableHeight / 2;
  g.unitsPerMm = pixelsPerMm > 0 && area.scale > 0 ? pixelsPerMm / area.scale : 0;
  g.portrait = area.screenHeight > area.screenWidth;
  if (pixelsPerMm > 0) g.shortSideMm = static_cast<float>(std::min(area.screenWidth, area.screenHeight)) / pixelsPerMm;
  return g;
}

}  // namespace flindle
