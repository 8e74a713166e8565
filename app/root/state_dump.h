#pragma once
// The game's state as JSON, for the runner's `dump` and the browser page's test hook alike: the
// state, whether buttons take input, every visible named object (centre in content coordinates,
// alpha in the tree) and text, the board's cards and the party's balloons.
#include "engine/storage/json_fwd.h"

namespace flindle {

class App;

engine::Json dumpState(App& app);

}  // namespace flindle
