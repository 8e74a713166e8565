/*
 * Looks up a keyboard key's name in a fixed table and writes the controller's name into the event.
 * A key outside the table passes unchanged.
 */
#include "app/remote/simulator_keys.h"

#include "engine/core/engine.h"

namespace flindle {

std::optional<std::string> simulatorControllerName(const std::string& keyboardKey) {
  struct Entry {
    const char* keyboard;
    const char* controller;
  };
  static constexpr Entry kMap[] = {
      {"1", "up"},
      {"2", "down"},
      {"3", "left"},
      {"4", "right"},
      {"a", "buttonA"},
      {"b", "buttonB"},
      {"x", "buttonX"},
      {"y", "buttonY"},
      {"0", "buttonMode"},
      {"6", "leftShoulderButton1"},
      {"7", "leftShoulderButton2"},
      {"8", "rightShoulderButton1"},
      {"9", "rightShoulderButton2"},
      {"l", "leftJoyStickButton"},
      {"r", "rightJoyStickButton"},
      {"[", "buttonSelect"},
      {"]", "buttonStart"},
  };
  // The match is exact and case-sensitive: "a" gives "buttonA", while "A" gives nothing.
  for (const Entry& entry : kMap)
    if (keyboardKey == entry.keyboard) return std::string(entry.controller);
  return std::nullopt;
}

SimulatorKeyMap::SimulatorKeyMap(engine::Engine& engine) {
  engine.input().addKeyMapper(
      [](engine::KeyEvent& event) {
        // The name is replaced in the event itself, so whatever reads it afterwards sees "up" for
        // a pressed "1".
        if (std::optional<std::string> name = simulatorControllerName(event.keyName)) event.keyName = *name;
      },
      lifetime_);
}

}  // namespace flindle
