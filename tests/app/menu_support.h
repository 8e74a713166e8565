#pragma once
// Drives the menus of one app by taps, waiting for each screen to settle.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/menus/button_dispatcher.h"
#include "tests/support/app_fixture.h"

namespace menu_testing {

// Long enough for every menu entrance (the select screen's takes 3.4 s) and the game stand-in.
inline constexpr double kSettleMs = 6000;
inline constexpr double kTitleReadyMs = 4000;

// A launch whose first title entry shows no upfront offer: both offers already followed.
inline flindle::ScenarioSetup plainTitleSetup(const testing_support::TempDir& documents,
                                              const std::string& edition = "Google Play") {
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":0,)"
      << R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false})";
  return testing_support::appSetup(documents.path(), edition);
}

// A fresh app settled on the title, with its documents folder made by `makeSetup` (the plain
// title by default).
struct SettledTitle {
  using MakeSetup = flindle::ScenarioSetup (*)(const testing_support::TempDir&, const std::string&);
  explicit SettledTitle(MakeSetup makeSetup = plainTitleSetup, const std::string& edition = "Google Play")
      : scenario(makeSetup(documents, edition)) {
    scenario.waitMs(kTitleReadyMs);
  }
  testing_support::TempDir documents;
  flindle::Scenario scenario;
  flindle::App& app = scenario.app();
};

inline void tapAndSettle(flindle::Scenario& scenario, const std::string& name) {
  std::string error;
  ASSERT_TRUE(scenario.tap(name, error)) << error << " (state " << scenario.app().currentState() << ")";
  scenario.waitMs(kSettleMs);
}

inline void tapPath(flindle::Scenario& scenario, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    tapAndSettle(scenario, name);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The clips played on channels since the audio log had `from` entries, as "clip@channel".
inline std::vector<std::string> playsSince(const flindle::Scenario& scenario, size_t from) {
  std::vector<std::string> plays;
  const auto& audio = scenario.audio();
  for (size_t i = from; i < audio.size(); ++i)
    if (audio[i].op == "play") plays.push_back(audio[i].clip + "@" + std::to_string(audio[i].channel));
  return plays;
}

inline flindle::ButtonEvent key(const std::string& name, const std::string& phase = "down") {
  flindle::ButtonEvent event;
  event.keyName = name;
  event.phase = phase;
  return event;
}

}  // namespace menu_testing
