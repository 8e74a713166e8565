// Documents nested past the depth limit are refused before anything walks them; brackets inside
// strings are text, not nesting.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/json.h"

namespace {

// Wraps the inner text in that many lists. The default "0" adds no level, while "{}" adds one
// more.
std::string nested(std::size_t levels, const std::string& inside = "0") {
  return std::string(levels, '[') + inside + std::string(levels, ']');
}

TEST(JsonDepth, DocumentsDeeperThanTheLimitAreRefusedAndBracketsInStringsDoNotCount) {
  // The cases are built from the limit itself, so they stay at its edge if it changes. With "{}"
  // inside nested(limit - 1) and an object around it, the depth is 1 + (limit - 1) + 1 = limit +
  // 1, one too many.
  const std::size_t limit = engine::kMaxJsonDepth;
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {"a bare value", "3", true},
      {"at the limit", nested(limit), true},
      {"one past the limit", nested(limit + 1), false},
      {"objects and lists mixed, one past", "{\"a\":" + nested(limit - 1, "{}") + "}", false},
      {"objects and lists mixed, at the limit", "{\"a\":" + nested(limit - 2, "{}") + "}", true},
      {"a hundred thousand deep", nested(100000), false},
      {"deep but never closed", std::string(100000, '{'), false},
      {"brackets inside a string", nested(limit, "\"" + std::string(500, '[') + "\""), true},
      {"an escaped quote does not end the string", nested(limit, "\"\\\"[[[[{{{{\""), true},
      {"an escaped backslash does end it", "[\"\\\\\"," + nested(limit) + "]", false},
      {"siblings do not add up", "[" + nested(limit - 1) + "," + nested(limit - 1) + "]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::parseJson(c.text).has_value(), c.accepted);
    // Even for a hundred thousand brackets the count may not pass limit + 1, which is enough to
    // tell that a text is too deep.
    EXPECT_LE(engine::jsonNesting(c.text, limit), limit + 1) << "counting stops past the limit";
  }
  // The enclosing object is a level of its own, so only limit - 1 lists fit inside it.
  EXPECT_FALSE(engine::parseJsonObject("{\"deep\":" + nested(limit) + "}").has_value());
  EXPECT_TRUE(engine::parseJsonObject("{\"deep\":" + nested(limit - 1) + "}").has_value());
}

}  // namespace
