#pragma once
// `post`: sends a named event with a record of fields to every listener of that name at once.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

namespace flindle {

// The record gets the event's name and, unless it carries one, the engine clock's `time`.
void post(engine::Engine& engine, const std::string& name, const nlohmann::ordered_json& fields);
void post(engine::Engine& engine, const std::string& name);

}  // namespace flindle
