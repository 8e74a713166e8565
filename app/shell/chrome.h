#pragma once
// What every screen shares: the coloured panel (`underlineGroup`), made first while loading so that
// it lies below every screen's group, which the title rests at its heights, the selection screens
// move and the game's reward brings to the front; and, built once with the title, the back button
// in the corner and the three remote cursors (the hand on the board and the title, the big cursor
// of the choose screens, the small one of the select screen).
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

struct Chrome {
  engine::GroupRef underlineGroup;
  engine::ImageRef backButton;
  engine::ImageRef cursor, bigCursor, smallCursor;
};

}  // namespace flindle
