/*
 * Builds the disc and its cross at one centre and hands back only the disc, which carries the name
 * and is what the callers attach to the button dispatcher.
 */
#include "app/promo/close_button.h"

namespace flindle {

engine::ImageRef makeCloseButton(engine::Display& display, engine::Group& group, float x, float y) {
  constexpr float kSize = 56;  // 9.5 mm on a 6-inch phone
  engine::ImageRef disc = display.newImage(&group, "Images/UI/parentalGateButton.png", kSize, kSize);
  disc->x = x;
  disc->y = y;
  disc->tint = engine::Color::rgb255(200, 30, 30);
  disc->name = kCloseOfferName;
  engine::ImageRef cross = display.newImage(&group, "Images/UI/upfrontXButtonX.png", 24, 24);
  cross->x = x;
  cross->y = y;
  return disc;
}

}  // namespace flindle
