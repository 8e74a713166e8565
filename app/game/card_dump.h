#pragma once
// The board's cards as JSON for the runner's dump: every field of each card record, and `cx`, `cy`,
// the card's centre in content coordinates. The party's balloons likewise.
#include "engine/storage/json_fwd.h"

namespace flindle {

class GameServices;

engine::Json dumpCards(GameServices& app);
engine::Json dumpBalloons(GameServices& app);

}  // namespace flindle
