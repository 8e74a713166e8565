// A device that leaves it to its first input (a browser without touch points): a key or a
// controller's button first makes it remote-driven as a TV box, a touch or a click first keeps
// touch play, and a device that knows how it is driven is never changed by its first input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/root/app.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

constexpr double kLaunchSettledMs = 4500;  // the title has settled and a due offer has opened
constexpr double kSettleMs = 1500;         // an offer's close, a replayed key, a screen's entrance

bool shows(Scenario& scenario, const std::string& name) {
  const engine::Json dump = scenario.dump();
  for (const auto& object : dump["objects"])
    if (object["name"] == name && object["alpha"].get<double>() > 0) return true;
  return false;
}

// The browser's keyboard as the game sees it on a page with no platform named: Android's codes.
void press(Scenario& scenario, const std::string& name, int code) {
  scenario.key(name, code, "down");
  scenario.key(name, code, "up");
  scenario.frames(2);
}

struct FirstInputCase {
  const char* label;
  bool leftToFirstInput;  // the device's fact
  bool offerDue;          // a first launch, whose promotion offer is up when the first input comes
  const char* first;      // "key", "button" (a controller's) or "touch"
  bool remoteAfter;
  const char* stateAfter;
};

class FirstInputTest : public ::testing::TestWithParam<FirstInputCase> {};

TEST_P(FirstInputTest, TheFirstInputDecidesHowTheDeviceIsDriven) {
  const FirstInputCase& c = GetParam();
  TempDir documents;
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":)"
      << (c.offerDue ? 0 : 1) << R"(,"showPopupAt":0)" << (c.offerDue ? "}" : R"(,"showPromoUpfront":false})");
  flindle::ScenarioSetup setup = testing_support::appSetup(documents.path(), "Google Play");
  setup.device.drivenAsFirstInputTells = c.leftToFirstInput;
  Scenario scenario(std::move(setup));
  scenario.waitMs(kLaunchSettledMs);
  ASSERT_EQ(scenario.app().currentState(), c.offerDue ? "PromoMenu" : "title");
  ASSERT_FALSE(scenario.app().isRemoteDriven());

  const std::string first = c.first;
  if (first == "key") {
    press(scenario, "enter", 23);
  } else if (first == "button") {
    press(scenario, "buttonA", 96);
  } else if (c.offerDue) {
    // The offer's dimmed corner: its surround, which closes it.
    scenario.touch(2, 2, engine::TouchPhase::Began);
    scenario.touch(2, 2, engine::TouchPhase::Ended);
  } else {
    std::string error;
    ASSERT_TRUE(scenario.tap("play", error)) << error;
  }
  scenario.waitMs(kSettleMs);
  EXPECT_EQ(scenario.app().isRemoteDriven(), c.remoteAfter);
  EXPECT_EQ(scenario.app().currentState(), c.stateAfter);
  if (std::string(c.stateAfter) == "title") {
    EXPECT_EQ(shows(scenario, "openParentsMenu"), !c.remoteAfter) << "the for-parents button is touch play's";
    if (c.remoteAfter) {
      // As on a TV box, the remote's select starts play, and the select screen's cursor shows.
      press(scenario, "select", 23);
      scenario.waitMs(kSettleMs);
      EXPECT_EQ(scenario.app().currentState(), "select");
    }
  }
  EXPECT_TRUE(scenario.urls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FirstInputTest,
    ::testing::Values(
        // The offer's key closes it: a remote-driven device shows no offer.
        FirstInputCase{"KeyOnTheOffer", true, true, "key", true, "title"},
        FirstInputCase{"ButtonOnTheOffer", true, true, "button", true, "title"},
        // On the title the first key goes on as the remote's: play.
        FirstInputCase{"KeyOnTheTitle", true, false, "key", true, "select"},
        FirstInputCase{"TouchOnTheOffer", true, true, "touch", false, "title"},
        FirstInputCase{"TouchOnTheTitle", true, false, "touch", false, "select"},
        // A device that knows it is touch-driven: the offer's enter opens its gate, as ever.
        FirstInputCase{"KeyOnAKnownTouchDevice", false, true, "key", false, "parentalGate"}),
    [](const ::testing::TestParamInfo<FirstInputCase>& info) { return std::string(info.param.label); });

// Once touch play has been chosen, a later key leaves it so: keys still work as on any touch device.
TEST(FirstInputTest, AKeyAfterATouchKeepsTouchPlay) {
  TempDir documents;
  flindle::ScenarioSetup setup = testing_support::appSetup(documents.path(), "Google Play");
  setup.device.drivenAsFirstInputTells = true;
  Scenario scenario(std::move(setup));
  scenario.waitMs(kLaunchSettledMs);
  ASSERT_EQ(scenario.app().currentState(), "PromoMenu");
  // A finger that slides in from the edge: a touch, though it presses nothing.
  scenario.touch(2, 2, engine::TouchPhase::Moved);
  scenario.frames(2);
  press(scenario, "back", 4);
  scenario.waitMs(kSettleMs);
  EXPECT_FALSE(scenario.app().isRemoteDriven());
  EXPECT_EQ(scenario.app().currentState(), "title");
  EXPECT_TRUE(shows(scenario, "openParentsMenu"));
}

}  // namespace
