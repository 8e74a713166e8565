#include "engine/display/content_area.h"

#include <algorithm>

namespace engine {

ContentArea ContentArea::fit(int screenWidth, int screenHeight, float contentWidth, float contentHeight,
                             SafeInsets insets) {
  ContentArea area;
  area.contentWidth = contentWidth;
  area.contentHeight = contentHeight;
  area.screenWidth = std::max(1, screenWidth);
  area.screenHeight = std::max(1, screenHeight);
  float w = static_cast<float>(area.screenWidth), h = static_cast<float>(area.screenHeight);
  float aspect = std::max(w, h) / std::min(w, h);
  float fitScale = std::min(w / contentWidth, h / contentHeight);
  float fillScale = std::max(w / contentWidth, h / contentHeight);
  // The content is landscape: on a portrait screen filling would cut off up to half of it, so
  // it is fitted whole there whatever the proportions, with bands above and below.
  area.bands = aspect > 1.5f || h > w;
  area.scale = area.bands ? fitScale : fillScale;
  area.actualWidth = w / area.scale;
  area.actualHeight = h / area.scale;
  area.screenOriginX = (contentWidth - area.actualWidth) / 2;
  area.screenOriginY = (contentHeight - area.actualHeight) / 2;
  area.viewableWidth = std::min(contentWidth, area.actualWidth);
  area.viewableHeight = std::min(contentHeight, area.actualHeight);
  // The real edges, on whichever axis is banded or cut.
  area.screenEdgeX = area.screenOriginX + area.actualWidth;
  area.screenEdgeY = area.screenOriginY + area.actualHeight;
  area.safeOriginX = area.screenOriginX + insets.left / area.scale;
  area.safeOriginY = area.screenOriginY + insets.top / area.scale;
  return area;
}

const char* ContentArea::imageSuffix() const {
  if (scale >= 3.0f) return "@4x";
  if (scale >= 1.5f) return "@2x";
  return "";
}

}  // namespace engine
