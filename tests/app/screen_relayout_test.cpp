// A screen that turns or is resized while the game runs: the game must end up exactly as one that
// was started in the new shape and played the same way. Two apps on the same clock and seed play
// the same script; one of them turns at a chosen moment (often mid-slide), and after the rest of
// the script both are compared object by object and pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "app/runner/script.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"
#include "tests/app/menu_support.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

struct Shape {
  int width, height;
};

std::string named(const Shape& shape) { return std::to_string(shape.width) + "x" + std::to_string(shape.height); }

void play(Scenario& scenario, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string error;
    ASSERT_TRUE(flindle::runScriptLine(scenario, line, error)) << line << ": " << error;
  }
}

// Every named object's place and look, as the dump gives them.
std::map<std::string, std::string> namedObjects(Scenario& scenario) {
  std::map<std::string, std::string> objects;
  const engine::Json dump = scenario.dump();
  for (const engine::Json& object : dump["objects"]) {
    const std::string key = object["name"].get<std::string>() + "#" + std::to_string(object["id"].get<int>());
    char place[96];
    std::snprintf(place, sizeof place, "x %.2f y %.2f alpha %.2f", object["x"].get<double>(),
                  object["y"].get<double>(), object["alpha"].get<double>());
    objects[key] += place;
  }
  return objects;
}

std::int64_t differingPixels(const engine::SoftwareCanvas& a, const engine::SoftwareCanvas& b) {
  std::int64_t differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

struct TurnCase {
  const char* what;
  Shape from, to;
  std::vector<std::string> before;  // played by both; then one turns
  std::vector<std::string> after;   // played by both; then they are compared
  const char* state;                // where both are by then
};

// The shapes share one picture set (@2x), so the two apps decode the same files.
const Shape kPhone{1920, 1080}, kPhoneUpright{1080, 1920}, kFourThree{1024, 768}, kThreeTwo{960, 640},
    kWide{2400, 1080};

const std::vector<std::string> kToSelect = {"wait 4000", "tap play"};
const std::vector<std::string> kToMatch = {"wait 4000", "tap play", "wait 3500", "tap colors"};
const std::vector<std::string> kToTraditionalBoard = {
    "wait 4000",          "tap play",  "wait 3500",         "tap colors", "wait 1500", "tap numChosen",
    "wait 800",           "tap upToThree", "wait 800", "tap traditionalChosen"};

std::vector<std::string> joined(std::vector<std::string> lines, std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more);
  return lines;
}

TEST(ScreenRelayoutTest, ATurnedGameEndsAsOneStartedInItsNewShape) {
  const TurnCase cases[] = {
      {"title: the corner buttons turned while they slide in", kPhone, kFourThree, {"wait 2300"}, {"wait 3000"},
       "title"},
      {"title: turned upright after they came to rest", kWide, kPhoneUpright, {"wait 4500"}, {"wait 100"}, "title"},
      {"select: turned while the select screen slides in", kPhoneUpright, kPhone, joined(kToSelect, {"wait 300"}),
       {"wait 4000"}, "select"},
      {"match: turned while the panel rises to its highest rest", kFourThree, kThreeTwo,
       joined(kToMatch, {"wait 300"}), {"wait 2000"}, "match"},
      {"match: turned back after it came to rest", kThreeTwo, kFourThree, joined(kToMatch, {"wait 2000"}),
       {"wait 100"}, "match"},
      {"game: turned while the instruction plays, peek button to come", kPhone, kPhoneUpright,
       joined(kToTraditionalBoard, {"wait 2000"}), {"wait 8000"}, "game"},
      {"game: turned on the board, the peek button showing", kPhoneUpright, kWide,
       joined(kToTraditionalBoard, {"wait 9000"}), {"wait 1000"}, "game"},
      {"title again: back from a turned board through the select screen", kPhone, kThreeTwo,
       joined(kToTraditionalBoard, {"wait 9000"}), {"tap back", "wait 6000", "tap back", "wait 6000"}, "title"},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + named(c.from) + " to " + named(c.to));
    TempDir turnedDocuments, startedDocuments;
    flindle::ScenarioSetup turnedSetup = menu_testing::plainTitleSetup(turnedDocuments);
    turnedSetup.device = testing_support::deviceWithScreen(c.from.width, c.from.height);
    flindle::ScenarioSetup startedSetup = menu_testing::plainTitleSetup(startedDocuments);
    startedSetup.device = testing_support::deviceWithScreen(c.to.width, c.to.height);
    Scenario turned(std::move(turnedSetup)), started(std::move(startedSetup));
    play(turned, c.before);
    play(started, c.before);
    turned.resize(c.to.width, c.to.height);
    play(turned, c.after);
    play(started, c.after);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(turned.app().currentState(), c.state);
    EXPECT_EQ(started.app().currentState(), c.state);
    EXPECT_EQ(namedObjects(turned), namedObjects(started));

    engine::FontLibrary fonts;
    engine::SoftwareCanvas turnedCanvas(turned.engine().area(), fonts), startedCanvas(started.engine().area(), fonts);
    ASSERT_EQ(turnedCanvas.width(), c.to.width);
    turnedCanvas.render(turned.engine().display());
    startedCanvas.render(started.engine().display());
    EXPECT_EQ(differingPixels(turnedCanvas, startedCanvas), 0);
  }
}

}  // namespace
