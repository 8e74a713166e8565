// Each edition's program in a real window on the SDL backend (the offscreen video and dummy audio
// drivers that the test main sets are inherited): it starts, runs, quits cleanly and has counted
// its launches in the saved record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "app/promo/promo_kit.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "tests/journeys/journey_support.h"

namespace {

using testing_support::TempDir;

std::string quote(const std::string& text) { return "'" + text + "'"; }

int savedLaunches(const std::string& documents) {
  std::string text;
  engine::readWholeFile(documents + "/savedData.txt", text);
  auto json = engine::parseJsonObject(text);
  return json ? json->value("appOpenNum", -1) : -1;
}

class WindowJourneyTest : public ::testing::TestWithParam<std::string> {};

// The launch is counted once start-up has finished, which waits for the promotion's settings (here
// refused at once: nothing listens on the promotion server's port, so no request leaves the
// machine) up to their own time-out. The program quits when the first screen takes input (the
// title, or the offer a launch count calls for over it), so each launch takes what start-up takes;
// the game-time limit only turns a start-up that never ends into a failure instead of a hang.
TEST_P(WindowJourneyTest, TheWindowedProgramStartsTheEditionTwiceAndCountsBothLaunches) {
  TempDir work;
  const std::string giveUpAfterMs = std::to_string(static_cast<int>(flindle::PromoKit::kTimeoutMs) * 6);
  const std::string command = std::string(FLINDLE_BINARY) + " --edition " + quote(GetParam()) + " --resources " +
                              quote(FLINDLE_RESOURCE_DIR) + " --window 1024x768 --quit-on-state title,PromoMenu,RateMenu --quit-after-ms " +
                              giveUpAfterMs +
                              " --promo-server https://127.0.0.1:1 --documents " + quote(work.file("docs")) + " 2>> " +
                              quote(work.file("stderr.txt"));
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    const int status = std::system(command.c_str());
    std::string err;
    engine::readWholeFile(work.file("stderr.txt"), err);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_EQ(savedLaunches(work.file("docs")), launch) << "start-up got through to the title and saved";
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowJourneyTest, ::testing::ValuesIn(journeys::kEditions),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return journeys::testName(info.param);
                         });

}  // namespace
