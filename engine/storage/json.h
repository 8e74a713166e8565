#pragma once
// JSON as the game stores it: ordered, so members the program does not know keep their place
// through a load and a save.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Every document the game reads is a few levels deep. Encoding, comparing and copying a JSON value
// recurse once per level, so a deeper document (say 50,000 nested lists in a downloaded or damaged
// file) would overflow the stack in the first of them: it is refused at parse instead, as damaged.
constexpr std::size_t kMaxJsonDepth = 64;

// The parsed document when the text is valid JSON nested at most maxDepth arrays and objects deep
// (a bare value is 0 deep, {} is 1), otherwise nothing (never throws).
std::optional<Json> parseJson(const std::string& text, std::size_t maxDepth = kMaxJsonDepth);
// The parsed document only when it is a JSON object.
std::optional<Json> parseJsonObject(const std::string& text, std::size_t maxDepth = kMaxJsonDepth);
// How deeply arrays and objects nest in a text, without parsing it; counting stops once past
// limit, so the answer is at most limit + 1.
std::size_t jsonNesting(const std::string& text, std::size_t limit);
std::string encodeJson(const Json& value);

}  // namespace engine
