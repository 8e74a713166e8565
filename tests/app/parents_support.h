#pragma once
// Drives the parents area as a parent would: opens the gate from the title, reads the three number
// words off the screen and types them on the keypad.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/parents/gate_words.h"
#include "app/root/app.h"
#include "tests/app/menu_support.h"

namespace parents_testing {

inline constexpr double kGateFadeMs = 1200;

// A first launch whose title shows no upfront offer, with both offers still to be followed, so
// following a link through the gate visibly changes its flag.
inline flindle::ScenarioSetup parentsSetup(const testing_support::TempDir& documents,
                                           const std::string& edition = "Google Play") {
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":0,)"
      << R"("showPopupAt":0,"showPromoUpfront":100,"showRateUpfront":true})";
  return testing_support::appSetup(documents.path(), edition);
}
// The gate's 500 ms, then the menu's 350 ms and 700 ms before its buttons open.
inline constexpr double kMenuReadyMs = 500 + 350 + 700 + 100;

// The digits of the words line the screen shows, or an empty list when there is none.
inline std::vector<int> digitsOnScreen(flindle::Scenario& scenario) {
  const engine::Json dump = scenario.dump();
  for (const auto& text : dump["texts"]) {
    std::istringstream words(text["text"].get<std::string>());
    std::vector<int> digits;
    std::string word;
    bool allWords = true;
    while (words >> word) {
      int found = -1;
      for (int d = 0; d <= 9; ++d)
        if (word == flindle::gateWord(d)) found = d;
      if (found < 0) allWords = false;
      digits.push_back(found);
    }
    if (allWords && digits.size() == 3) return digits;
  }
  return {};
}

inline void typeDigits(flindle::Scenario& scenario, const std::vector<int>& digits) {
  for (int digit : digits) {
    std::string error;
    ASSERT_TRUE(scenario.tap(std::to_string(digit), error)) << error;
    scenario.frames(2);
  }
}

// From the settled title: the for-parents button, then the gate fully in.
inline void openGate(flindle::Scenario& scenario) {
  std::string error;
  ASSERT_TRUE(scenario.tap("openParentsMenu", error)) << error;
  scenario.waitMs(kGateFadeMs);
  ASSERT_EQ(scenario.app().currentState(), "parentalGate");
}

// From the settled title to the parents menu with its buttons open.
inline void openParentsMenu(flindle::Scenario& scenario) {
  openGate(scenario);
  if (::testing::Test::HasFatalFailure()) return;
  std::vector<int> digits = digitsOnScreen(scenario);
  ASSERT_EQ(digits.size(), 3u) << "the words line is on screen";
  typeDigits(scenario, digits);
  scenario.waitMs(kMenuReadyMs);
  ASSERT_EQ(scenario.app().currentState(), "parentsMenu");
}

// A touch that begins and ends at a point given from the content's centre.
inline void touchAt(flindle::Scenario& scenario, float dx, float dy) {
  const flindle::ScreenGeometry& g = scenario.app().geometry;
  scenario.touch(g.halfW + dx, g.halfH + dy, engine::TouchPhase::Began);
  scenario.touch(g.halfW + dx, g.halfH + dy, engine::TouchPhase::Ended);
}

}  // namespace parents_testing
