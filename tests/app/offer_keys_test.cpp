// Keys alone leave every offer and the parental gate, in every edition with touch: a device whose
// only input is a keyboard, a remote or a controller is never stuck on them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/parents/parental_gate.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/root/app.h"
#include "tests/app/parents_support.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

constexpr double kLaunchSettledMs = 4500;  // the title has settled and a due offer has opened
constexpr double kClosedMs = 1500;         // an offer's or the gate's fade-out and the reopened input

struct BackKey {
  const char* name;
  int code;
};
// Escape, Backspace, Android's back (the browser's back gesture arrives as it) and a controller's B.
const BackKey kBackKeys[] = {{"back", 27}, {"back", 8}, {"back", 4}, {"buttonB", 97}};

void press(Scenario& scenario, const std::string& name, int code) {
  scenario.key(name, code, "down");
  scenario.key(name, code, "up");
  scenario.frames(2);
}

// A launch with this many launches before it: the first launch offers the promotion on the
// stores that have one; a later one, with the promotion offer followed, asks for a rating.
std::unique_ptr<Scenario> launch(const TempDir& documents, const std::string& edition, int launchesBefore) {
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":)"
      << launchesBefore << R"(,"showPopupAt":0)" << (launchesBefore > 0 ? R"(,"showPromoUpfront":false})" : "}");
  auto scenario = std::make_unique<Scenario>(testing_support::appSetup(documents.path(), edition));
  scenario->waitMs(kLaunchSettledMs);
  return scenario;
}

struct OfferCase {
  const char* edition;
  int launchesBefore;
  const char* offer;
};

class OfferKeysTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferKeysTest, EachBackKeyClosesTheOfferAndEnterOpensTheGateABackKeyLeaves) {
  const OfferCase& c = GetParam();
  for (const BackKey& back : kBackKeys) {
    TempDir documents;
    auto scenario = launch(documents, c.edition, c.launchesBefore);
    ASSERT_EQ(scenario->app().currentState(), c.offer) << c.edition;
    press(*scenario, back.name, back.code);
    scenario->waitMs(kClosedMs);
    EXPECT_EQ(scenario->app().currentState(), "title") << back.name << " " << back.code;
    EXPECT_TRUE(scenario->urls().empty());
  }
  // Enter is a touch on the window: the gate opens over the offer, and back returns to it.
  TempDir documents;
  auto scenario = launch(documents, c.edition, c.launchesBefore);
  press(*scenario, "enter", 13);
  scenario->waitMs(parents_testing::kGateFadeMs);
  ASSERT_EQ(scenario->app().currentState(), "parentalGate");
  press(*scenario, "back", 27);
  scenario->waitMs(kClosedMs);
  EXPECT_EQ(scenario->app().currentState(), c.offer);
  press(*scenario, "buttonB", 97);
  scenario->waitMs(kClosedMs);
  EXPECT_EQ(scenario->app().currentState(), "title");
  EXPECT_TRUE(scenario->urls().empty()) << "leaving opens no link";
}

INSTANTIATE_TEST_SUITE_P(Offers, OfferKeysTest,
                         ::testing::Values(OfferCase{"Google Play", 0, "PromoMenu"},
                                           OfferCase{"Amazon", 0, "PromoMenu"},
                                           OfferCase{"Google Play", 4, "RateMenu"},
                                           OfferCase{"Amazon", 4, "RateMenu"},
                                           OfferCase{"iTunes", 4, "RateMenu"},
                                           OfferCase{"Samsung", 4, "RateMenu"}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) {
                           std::string name = std::string(info.param.edition) + info.param.offer;
                           std::erase(name, ' ');
                           return name;
                         });

// As the gate does, an offer claims its keys going down and up, also where no key reaches the
// buttons, so a browser neither scrolls on an arrow nor goes back on Backspace; other keys stay
// the platform's.
TEST(OfferKeysClaimTest, TheOfferClaimsItsKeysOnEveryKeyPathAndLeavesOthers) {
  for (const char* edition : {"Google Play", "Amazon"}) {
    TempDir documents;
    auto scenario = launch(documents, edition, 0);
    ASSERT_EQ(scenario->app().currentState(), "PromoMenu") << edition;
    EXPECT_TRUE(scenario->key("left", 37, "down")) << edition;
    EXPECT_TRUE(scenario->key("left", 37, "up")) << edition;
    EXPECT_TRUE(scenario->key("back", 8, "up")) << edition << ": a release alone is claimed and does nothing";
    EXPECT_FALSE(scenario->key("m", 77, "down")) << edition;
    scenario->frames(2);
    EXPECT_EQ(scenario->app().currentState(), "PromoMenu") << edition;
  }
}

bool gateShows(Scenario& scenario) {
  const engine::Json dump = scenario.dump();
  for (const auto& object : dump["objects"])
    if (object["name"] == "gateExit" && object["alpha"].get<double>() > 0) return true;
  return false;
}

// A back key pressed at the first frame the gate shows as gone, as a page that watches the screen
// presses it, leaves the offer: the gate's fade-out ends a hair above zero.
TEST(GateKeysTest, BackLeavesTheOfferAsSoonAsTheGateOverItLooksGone) {
  TempDir documents;
  auto scenario = launch(documents, "Google Play", 0);
  ASSERT_EQ(scenario->app().currentState(), "PromoMenu");
  press(*scenario, "enter", 13);
  scenario->waitMs(parents_testing::kGateFadeMs);
  ASSERT_EQ(scenario->app().currentState(), "parentalGate");
  press(*scenario, "back", 8);
  for (int frame = 0; frame < 200 && gateShows(*scenario); ++frame) scenario->frames(1);
  ASSERT_FALSE(gateShows(*scenario));
  press(*scenario, "back", 27);
  scenario->waitMs(kClosedMs);
  EXPECT_EQ(scenario->app().currentState(), "title");
}

// The names of the visible objects the screen shows, each with its middle.
std::map<std::string, engine::Point> shownObjects(Scenario& scenario) {
  std::map<std::string, engine::Point> shown;
  const engine::Json dump = scenario.dump();
  for (const auto& object : dump["objects"])
    if (object["alpha"].get<double>() > 0)
      shown[object["name"].get<std::string>()] = {object["x"].get<float>(), object["y"].get<float>()};
  return shown;
}

std::vector<std::string> targetNames(Scenario& scenario) {
  std::vector<std::string> names;
  for (const flindle::CursorTarget& target : scenario.app().director.cursorTargets()) names.push_back(target.buttonName);
  return names;
}

struct CursorCase {
  const char* edition;
  int launchesBefore;
  const char* offer;
  std::vector<std::string> targets;  // the screen's order, the window first
  int downs;                         // "down" presses once the cursor shows
  const char* pressed;               // the button then under the cursor
  const char* after;                 // the screen its press leads to
};

class OfferCursorTest : public ::testing::TestWithParam<CursorCase> {};

// The cursor's stops are the offer's own buttons on screen; it shows from the first arrow, on the
// window, steps through them wrapping round, and enter presses the one under it as a touch would.
TEST_P(OfferCursorTest, ArrowsMoveTheCursorOverTheOffersButtonsAndEnterPressesTheOneUnderIt) {
  const CursorCase& c = GetParam();
  TempDir documents;
  auto scenario = launch(documents, c.edition, c.launchesBefore);
  ASSERT_EQ(scenario->app().currentState(), c.offer);
  const flindle::UpfrontKeys& keys = std::string(c.offer) == "PromoMenu"
                                         ? scenario->app().promoUpfrontScreen().keys()
                                         : scenario->app().rateUpfrontScreen().keys();
  EXPECT_EQ(targetNames(*scenario), c.targets);
  const auto shown = shownObjects(*scenario);
  for (const std::string& target : c.targets) EXPECT_TRUE(shown.count(target)) << target << " is not on screen";

  EXPECT_FALSE(keys.cursorShows());
  press(*scenario, "right", 39);
  EXPECT_TRUE(keys.cursorShows());
  EXPECT_EQ(keys.cursorOn(), c.targets.front()) << "the cursor rests on the window";
  for (int i = 0; i < c.downs; ++i) press(*scenario, "down", 40);
  EXPECT_EQ(keys.cursorOn(), c.pressed);
  press(*scenario, "enter", 13);
  EXPECT_FALSE(keys.cursorShows()) << "a press takes the cursor away";
  scenario->waitMs(kClosedMs);
  EXPECT_EQ(scenario->app().currentState(), c.after);
  EXPECT_TRUE(scenario->urls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferCursorTest,
    ::testing::Values(
        CursorCase{"Google Play", 0, "PromoMenu", {"promoApp", "closeOffer"}, 0, "promoApp", "parentalGate"},
        CursorCase{"Amazon", 0, "PromoMenu", {"promoApp", "closeOffer"}, 1, "closeOffer", "title"},
        CursorCase{"Google Play", 4, "RateMenu", {"rateApp", "closeOffer"}, 0, "rateApp", "parentalGate"},
        CursorCase{"Samsung", 4, "RateMenu", {"rateApp", "closeOffer"}, 1, "closeOffer", "title"},
        CursorCase{"iTunes", 4, "RateMenu", {"rateApp", "closeOffer"}, 2, "rateApp", "parentalGate"}),
    [](const ::testing::TestParamInfo<CursorCase>& info) {
      std::string name = std::string(info.param.edition) + info.param.offer + std::to_string(info.param.downs);
      std::erase(name, ' ');
      return name;
    });

// The gate's stops are its ten keys on screen; the ring sits on the key it names.
TEST(GateKeysTest, TheRingMovesOverTheKeypadsKeysOnScreen) {
  TempDir documents;
  Scenario scenario(parents_testing::parentsSetup(documents, "Google Play"));
  scenario.waitMs(kLaunchSettledMs);
  parents_testing::openGate(scenario);
  ASSERT_EQ(scenario.app().currentState(), "parentalGate");
  const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  EXPECT_EQ(targetNames(scenario), keys);
  const auto shown = shownObjects(scenario);
  for (const std::string& key : keys) EXPECT_TRUE(shown.count(key)) << key << " is not on screen";
  const engine::ImageRef& ring = scenario.app().parentalGate().keyRing();
  EXPECT_FALSE(ring && ring->isVisible);
  // The first key shows the ring on 1; then left wraps to 5 and down goes to the row below.
  for (const auto& [key, expected] : std::vector<std::pair<const char*, const char*>>{
           {"right", "1"}, {"left", "5"}, {"down", "0"}, {"right", "6"}}) {
    press(scenario, key, key == std::string("right") ? 39 : key == std::string("left") ? 37 : 40);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible);
    const engine::Point at = ring->contentCenter(), want = shown.at(expected);
    EXPECT_NEAR(at.x, want.x, 0.5) << key << " should ring " << expected;
    EXPECT_NEAR(at.y, want.y, 0.5) << key << " should ring " << expected;
  }
}

// The gate's keypad by keys: arrows move the highlight over two rows of five, enter types.
void typeByKeys(Scenario& scenario, const std::vector<int>& digits) {
  // The keypad reads 1 2 3 4 5 / 6 7 8 9 0; the first key only shows the highlight on 1.
  press(scenario, "right", 39);
  int at = 0;  // index of the highlighted key
  for (int digit : digits) {
    const int wanted = (digit + 9) % 10;
    if (wanted / 5 != at / 5) press(scenario, "down", 40);
    at = (wanted / 5) * 5 + at % 5;
    while (at != wanted) {
      press(scenario, "right", 39);
      at = (at / 5) * 5 + (at % 5 + 1) % 5;
    }
    press(scenario, "enter", 13);
  }
}

TEST(GateKeysTest, BackLeavesTheGateInEveryTouchEditionAndKeysAloneCanPassIt) {
  for (const char* edition : {"Google Play", "Amazon", "iTunes", "Samsung"}) {
    TempDir documents;
    Scenario scenario(parents_testing::parentsSetup(documents, edition));
    scenario.waitMs(kLaunchSettledMs);
    ASSERT_EQ(scenario.app().currentState(), "title") << edition;
    parents_testing::openGate(scenario);
    press(scenario, "back", 8);
    scenario.waitMs(kClosedMs);
    EXPECT_EQ(scenario.app().currentState(), "title") << edition;

    parents_testing::openGate(scenario);
    std::vector<int> digits = parents_testing::digitsOnScreen(scenario);
    ASSERT_EQ(digits.size(), 3u);
    typeByKeys(scenario, digits);
    scenario.waitMs(parents_testing::kMenuReadyMs);
    EXPECT_EQ(scenario.app().currentState(), "parentsMenu") << edition;
  }
}

TEST(GateKeysTest, TheOpenGateClaimsItsKeysOnEveryKeyPathAndAKeyOffItIsNoButtonWhereKeysAreNot) {
  for (const char* edition : {"Google Play", "Amazon"}) {
    TempDir documents;
    Scenario scenario(parents_testing::parentsSetup(documents, edition));
    scenario.waitMs(kLaunchSettledMs);
    ASSERT_EQ(scenario.app().currentState(), "title") << edition;
    if (std::string(edition) == "Google Play") {
      EXPECT_FALSE(scenario.key("enter", 13, "down")) << "no key reaches the buttons of this edition";
      scenario.frames(2);
      EXPECT_EQ(scenario.app().currentState(), "title");
    }
    parents_testing::openGate(scenario);
    // Claimed going down and up, so a browser neither scrolls on an arrow nor goes back on Backspace.
    EXPECT_TRUE(scenario.key("left", 37, "down")) << edition;
    EXPECT_TRUE(scenario.key("left", 37, "up")) << edition;
    EXPECT_FALSE(scenario.key("m", 77, "down")) << edition << ": a key the gate does not use";
    EXPECT_EQ(scenario.app().currentState(), "parentalGate") << edition;
  }
}

}  // namespace
