#pragma once
// Where the screen's edges lie in content units, and the coloured panel's three rest heights,
// worked out from the content area whenever the screen takes a new size or shape.
#include <algorithm>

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
  // Content units per millimetre on the glass; 0 when the device does not say how big it is.
  float unitsPerMm = 0;
  float shortSideMm = 0;  // the screen's shorter side on the glass; 0 when unknown
  bool portrait = false;  // the screen is taller than wide

  // The right edge of the safe area, taken in as far from the screen's edge as the left one.
  float safeScreenEdgeX() const { return screenEdgeX - (safeScreenOriginX - screenOriginX); }
  // A length on the glass in content units, or `fallback` where the size of the glass is unknown.
  float mm(float millimetres, float fallback) const { return unitsPerMm > 0 ? millimetres * unitsPerMm : fallback; }
  // A phone: a screen small enough in the hand that the board and the corner buttons need room.
  // Tablets, TVs and screens of unknown size keep the board as laid out.
  bool isPhone() const { return shortSideMm > 0 && shortSideMm < 85; }
  // How far a corner button stands inside the screen's edge: on a phone at least a fingertip's
  // margin (a thumb gripping the edge must not press it), elsewhere `usual`.
  float cornerInset(float usual) const { return isPhone() ? std::max(usual, mm(kCornerInsetMm, usual)) : usual; }
  static constexpr float kCornerInsetMm = 4.5f;
};

ScreenGeometry screenGeometryFor(const engine::ContentArea& area, float pixelsPerMm = 0);

}  // namespace flindle
