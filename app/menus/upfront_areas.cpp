/*
 * Both tests compare a touch with offsets from the content centre; the window has no left limit,
 * so far-left touches beside it pass both.
 */
#include "app/menus/upfront_areas.h"

namespace flindle {

bool inUpfrontWindowArea(float x, float y, float halfW, float halfH) {
  bool body = x < halfW + 70 && halfH - 100 < y && y < halfH + 145;
  bool lowerRight = x < halfW + 110 && halfH - 60 < y && y < halfH + 145;
  return body || lowerRight;
}

bool inUpfrontExitArea(float x, float y, float halfW, float halfH) {
  return x > halfW + 140 || y < halfH - 150 || x < halfW - 170 || y > halfH + 140;
}

}  // namespace flindle
