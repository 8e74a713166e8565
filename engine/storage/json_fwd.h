#pragma once
// The name of the game's JSON type, for headers that only pass it by reference or pointer.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
