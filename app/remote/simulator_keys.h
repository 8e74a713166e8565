#pragma once
// The desktop simulator's key map: keyboard keys renamed to game-controller keys, so that the
// controller editions can be tried with a keyboard. It is an input key mapper, so every key
// listener sees the renamed key; it claims nothing.
#include <optional>
#include <string>

#include "engine/base/lifetime.h"
#include "engine/input/key_event.h"

namespace engine {
class Engine;
}

namespace flindle {

std::optional<std::string> simulatorControllerName(const std::string& keyboardKey);

class SimulatorKeyMap {
 public:
  explicit SimulatorKeyMap(engine::Engine& engine);

 private:
  engine::Lifetime lifetime_;
};

}  // namespace flindle
