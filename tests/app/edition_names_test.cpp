/*
 * Checks how a typed edition name is turned into the edition's own spelling, first by the lookup
 * alone and then through the --edition option. Case and spaces are ignored, but the whole name
 * must match: "Amaz" and "Amazon FTV TV" both find nothing.
 */
#include <gtest/gtest.h>

#include "app/runner/run_options.h"
#include "app/shell/build_config.h"

namespace {

TEST(EditionNamesTest, NamesMatchWithoutRegardToCaseAndSpacesAndNothingElseMatches) {
  struct Case {
    const char* typed;
    const char* edition;  // nullptr: no edition
  };
  const Case cases[] = {
      {"Amazon FTV", "Amazon FTV"}, {"amazon ftv", "Amazon FTV"}, {"AMAZONFTV", "Amazon FTV"},
      {" Google  Play ", "Google Play"}, {"googleplay", "Google Play"}, {"itunes", "iTunes"},
      {"OUYA", "Ouya"},            {"Nokia", nullptr},            {"--help", nullptr},
      {"", nullptr},               {"Amazon FTV TV", nullptr},    {"Amaz", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> found = flindle::editionNamed(c.typed);
    if (c.edition) {
      EXPECT_EQ(found.value_or("(none)"), c.edition) << '"' << c.typed << '"';
      std::string error;
      // The option must hand on the edition's spelling, not the typed one: "googleplay" arrives as
      // "Google Play".
      auto options = flindle::parseRunOptions({"--edition", c.typed}, error);
      ASSERT_TRUE(options) << error;
      EXPECT_EQ(options->edition, c.edition);
    } else {
      EXPECT_FALSE(found) << '"' << c.typed << '"';
    }
  }
}

}  // namespace
