#pragma once
// The controls every screen shares, built once with the title: the back button in the corner and
// the three remote cursors (the hand on the board and the title, the big cursor of the choose
// screens, the small one of the select screen).
#include "engine/display/image.h"

namespace flindle {

struct Chrome {
  engine::ImageRef backButton;
  engine::ImageRef cursor, bigCursor, smallCursor;
};

}  // namespace flindle
