#pragma once
// Fits the landscape content area onto a device screen. Above 1.5 (long side over short side) the
// whole area is fitted and bands are added left and right; up to 1.5 the area is scaled evenly to
// fill the screen and the overflow is cut. A portrait screen (a turned phone or tablet) always
// has it fitted whole, with bands above and below. Drawing is never clipped to the content area.
#include <string>

namespace engine {

struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;  // device pixels
};

struct ContentArea {
  float contentWidth = 512, contentHeight = 384;
  int screenWidth = 1024, screenHeight = 768;       // device pixels
  float scale = 2;                                  // device pixels per content unit
  bool bands = false;                               // fitted whole, with side bands
  float screenOriginX = 0, screenOriginY = 0;       // content coordinates of the screen's top-left corner
  float screenEdgeX = 512, screenEdgeY = 384;       // content coordinates of the right and bottom screen edges
  float actualWidth = 512, actualHeight = 384;      // the whole screen in content units
  float viewableWidth = 512, viewableHeight = 384;  // the part of the content area on screen
  float safeOriginX = 0, safeOriginY = 0;

  static ContentArea fit(int screenWidth, int screenHeight, float contentWidth = 512, float contentHeight = 384,
                         SafeInsets insets = {});

  // The image-set suffix for this scale: "@4x" from 3, "@2x" from 1.5, "" below.
  const char* imageSuffix() const;
  // Content point to device pixel, and back.
  float toScreenX(float x) const { return (x - screenOriginX) * scale; }
  float toScreenY(float y) const { return (y - screenOriginY) * scale; }
  float toContentX(float px) const { return px / scale + screenOriginX; }
  float toContentY(float py) const { return py / scale + screenOriginY; }
};

}  // namespace engine
