#pragma once
// The game's shared values with their start-up values, grouped by the subsystem that gives them
// meaning. AppState holds one of each; subsystems read each other's through it.
#include <string>

#include "app/shell/gate_destination.h"
#include "app/shell/screen_geometry.h"
#include "engine/audio/mixer.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace flindle {

// Facts about the device decided once while loading.
struct DeviceFlags {
  bool isTvBox = false;  // a TV box driven by a remote
};

// Display groups created while loading, bottom to top.
struct DisplayGroups {
  engine::GroupRef underlineGroup, selectButtons, chooseGameButtons, chooseRangeButtons, chooseModeButtons,
      parentsMenuGroup, balloonGroup, explosions, rateUpfrontGroup, promoUpfrontGroup, parentalGateGroup, cardGroup;
};

}  // namespace flindle
