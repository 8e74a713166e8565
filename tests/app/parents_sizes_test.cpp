// A parent's fingertip on a 6-inch phone (2436x1125, 17.6 px/mm): the parents menu's switches and
// the gate's keys, measured where they take touches, in millimetres, with the gaps between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "app/parents/parents_menu.h"
#include "app/root/app.h"
#include "tests/app/parents_support.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

constexpr float kPhonePixelsPerMm = 17.6f;

struct Targets {
  float leastWidthMm = 1e9f, leastHeightMm = 1e9f, leastGapMm = 1e9f;
};

// The smallest of the targets and the narrowest gap between any two of them that stand side by
// side or one above the other.
Targets measure(Scenario& scenario, const std::vector<std::string>& names) {
  const float mmPerUnit = scenario.engine().area().scale / kPhonePixelsPerMm;
  std::vector<engine::Bounds> boxes;
  for (const std::string& name : names) {
    auto object = scenario.findTouchable(name);
    EXPECT_TRUE(object) << name << " takes no touch";
    if (object) boxes.push_back(object->contentBounds());
  }
  Targets t;
  for (size_t i = 0; i < boxes.size(); ++i) {
    t.leastWidthMm = std::min(t.leastWidthMm, boxes[i].width() * mmPerUnit);
    t.leastHeightMm = std::min(t.leastHeightMm, boxes[i].height() * mmPerUnit);
    for (size_t j = 0; j < boxes.size(); ++j) {
      if (i == j) continue;
      const engine::Bounds &a = boxes[i], &b = boxes[j];
      const bool sameRow = a.yMin < b.yMax && b.yMin < a.yMax, sameColumn = a.xMin < b.xMax && b.xMin < a.xMax;
      if (sameRow && a.xMax <= b.xMin) t.leastGapMm = std::min(t.leastGapMm, (b.xMin - a.xMax) * mmPerUnit);
      if (sameColumn && a.yMax <= b.yMin) t.leastGapMm = std::min(t.leastGapMm, (b.yMin - a.yMax) * mmPerUnit);
      if (sameRow && sameColumn) t.leastGapMm = 0;  // overlapping
    }
  }
  return t;
}

void print(const char* what, const Targets& t) {
  std::cout << what << ": " << t.leastWidthMm << " x " << t.leastHeightMm << " mm, gaps " << t.leastGapMm << " mm\n";
}

TEST(ParentsSizesTest, SwitchesAndGateKeysAreFingertipSizedOnAPhone) {
  TempDir documents;
  flindle::ScenarioSetup setup = parents_testing::parentsSetup(documents);
  setup.device = testing_support::deviceWithScreen(2436, 1125);
  Scenario scenario(setup);
  scenario.waitMs(menu_testing::kTitleReadyMs);
  parents_testing::openGate(scenario);
  ASSERT_FALSE(HasFatalFailure());
  const Targets keys = measure(scenario, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
  print("gate keys", keys);
  EXPECT_GE(std::min(keys.leastWidthMm, keys.leastHeightMm), 10);
  EXPECT_GE(keys.leastGapMm, 1.5);

  parents_testing::typeDigits(scenario, parents_testing::digitsOnScreen(scenario));
  scenario.waitMs(parents_testing::kMenuReadyMs);
  ASSERT_EQ(scenario.app().currentState(), "parentsMenu");
  const Targets switches = measure(scenario, {"musicOn", "soundOn", "promoOn", "holdToLeaveOff", "calmMotionOff"});
  print("parents switches", switches);
  EXPECT_GE(switches.leastHeightMm, 9);
  EXPECT_GE(switches.leastGapMm, 2);
}

}  // namespace
