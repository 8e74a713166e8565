#pragma once
// JSON as the game stores it: ordered, so members the program does not know keep their place
// through a load and a save.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// The parsed document when the text is valid JSON, otherwise nothing (never throws).
std::optional<Json> parseJson(const std::string& text);
// The parsed document only when it is a JSON object.
std::optional<Json> parseJsonObject(const std::string& text);
std::string encodeJson(const Json& value);

}  // namespace engine
