#pragma once
// The offers' close button: a red button with a white cross, a fingertip wide, named "closeOffer" so
// the button dispatcher closes the offer that is up when it is touched.
#include "engine/display/display.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

inline constexpr const char* kCloseOfferName = "closeOffer";

// Adds the button and its cross to `group` at (x, y); the button is what takes the touch.
engine::ImageRef makeCloseButton(engine::Display& display, engine::Group& group, float x, float y);

}  // namespace flindle
