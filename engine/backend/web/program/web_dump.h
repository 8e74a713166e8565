#pragma once
// The game's state as the headless runner's dump gives it (state, buttons, visible named objects
// and texts, cards, balloons), for the page's test hook.
#include "engine/storage/json.h"

namespace flindle {

class App;

engine::Json webDump(App& app);

}  // namespace flindle
