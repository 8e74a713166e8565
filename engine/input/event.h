#pragma once
// One named event and its JSON fields, as EventBus dispatches it.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Event {
  std::string name;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

}  // namespace engine
