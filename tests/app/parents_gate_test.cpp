/*
 * Tests the parental gate, which spells three digits in words, takes them on a keypad and then
 * goes on to the destination it was opened for or returns to the screen below. Apart from the
 * check of the words line, the tests run a whole app, open the gate over the title or another
 * screen and act by touches. They read the outcome from the texts on screen, the audio log, the
 * opened links and the saved record. The state, the input and the fade change at different moments
 * after a touch, so many checks depend on the wait before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/parents/gate_words.h"
#include "app/parents/parental_gate.h"
#include "app/promo/promo_kit.h"
#include "app/root/app.h"
#include "tests/app/parents_support.h"

namespace {

using flindle::Scenario;
using menu_testing::playsSince;
using parents_testing::digitsOnScreen;
using parents_testing::openGate;
using parents_testing::touchAt;
using parents_testing::typeDigits;
using testing_support::TempDir;

// Written as `playsSince` reports a sound, clip then channel. The sounds for a right or wrong
// answer are expected on channel 10, apart from the click.
const std::string kGateClick = "Audio/click.mp3@8";

// Finds the slots by place and length: texts within 6 of their height and at most one character
// long. An empty slot counts too, so an untouched gate gives three empty strings and not an empty
// list.
std::vector<std::string> slots(Scenario& scenario) {
  // The slots are the size-30 texts; read them back from the screen in left-to-right order.
  std::vector<std::pair<float, std::string>> found;
  const float y = scenario.app().geometry.halfH - 39;
  const engine::Json dump = scenario.dump();
  for (const auto& text : dump["texts"])
    if (std::abs(text["y"].get<float>() - y) < 6 && text["text"].get<std::string>().size() <= 1)
      found.emplace_back(text["x"].get<float>(), text["text"].get<std::string>());
  std::sort(found.begin(), found.end());
  std::vector<std::string> result;
  for (auto& [x, text] : found) result.push_back(text);
  return result;
}

// Opens the gate until it draws three different digits, cancelling in between.
std::vector<int> openWithDistinctDigits(Scenario& scenario) {
  // A draw has no repeat with a chance of 0.9 × 0.8 = 0.72, so twenty failures in a row are next
  // to impossible.
  for (int attempt = 0; attempt < 20; ++attempt) {
    openGate(scenario);
    std::vector<int> digits = digitsOnScreen(scenario);
    if (digits.size() == 3 && digits[0] != digits[1] && digits[1] != digits[2] && digits[0] != digits[2]) return digits;
    // A touch 200 to the right of the middle falls outside the panel and cancels. The wait covers
    // the 400 ms before the title takes input again.
    touchAt(scenario, 200, 0);
    scenario.waitMs(1200);
  }
  // Records the failure without stopping, so the caller has to check for three digits before using
  // them.
  ADD_FAILURE() << "no three different digits in 20 openings";
  return {};
}

TEST(ParentsGateTest, TheWordsLineSpellsTheDigitsInOrder) {
  struct Case {
    std::array<int, 3> digits;
    const char* line;
  };
  // Between them the cases use all ten digits, and a repeated digit is spelled out again each
  // time.
  const Case cases[] = {{{5, 0, 5}, "FIVE ZERO FIVE"},
                        {{5, 5, 5}, "FIVE FIVE FIVE"},
                        {{1, 9, 0}, "ONE NINE ZERO"},
                        {{2, 3, 4}, "TWO THREE FOUR"},
                        {{6, 7, 8}, "SIX SEVEN EIGHT"}};
  for (const Case& c : cases) EXPECT_EQ(flindle::gateWordsLine(c.digits), c.line);
}

TEST(ParentsGateTest, OpeningShowsThePanelAndDrawsEveryDigitWithRepeats) {
  menu_testing::SettledTitle settled(parents_testing::parentsSetup);
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  openGate(scenario);
  EXPECT_EQ(app.director.previousName(), "title");
  EXPECT_TRUE(app.director.inputOpen()) << "the gate works with the input the title left open";
  EXPECT_EQ(app.parentalGate().group()->alpha, 1);
  EXPECT_EQ(app.parentalGate().gateBG()->alpha, 1);
  EXPECT_EQ(app.parentalGate().gateBG()->name, "gateExit");
  std::set<std::string> texts;
  const engine::Json dump = scenario.dump();
  for (const auto& text : dump["texts"]) texts.insert(text["text"].get<std::string>());
  EXPECT_TRUE(texts.count("PARENTS ONLY"));
  EXPECT_TRUE(texts.count("ENTER THE NUMBERS BELOW"));
  const auto& drawn = app.parentalGate().gateRandomNumbers();
  EXPECT_EQ(digitsOnScreen(scenario), std::vector<int>(drawn.begin(), drawn.end()));
  EXPECT_EQ(slots(scenario), (std::vector<std::string>{"", "", ""}));

  // The keypad: 1 to 5 above, 6 to 9 and 0 below, 70.5 apart, around (halfW, halfH + 76).
  const flindle::ScreenGeometry& g = app.geometry;
  const int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  // Worked positions: key 1 (i = 0) sits at halfW - 141, halfH + 40.75 and key 0 (i = 9) at halfW
  // + 141, halfH + 111.25.
  for (int i = 0; i < 10; ++i) {
    auto key = scenario.findTouchable(std::to_string(order[i]));
    ASSERT_TRUE(key) << order[i];
    engine::Point at = key->contentCenter();
    EXPECT_FLOAT_EQ(at.x, g.halfW + (i % 5 - 2) * 70.5f) << order[i];
    EXPECT_FLOAT_EQ(at.y, g.halfH + 76 + (i < 5 ? -35.25f : 35.25f)) << order[i];
  }
  // The message is built only when the check fails, so `front()` is not called on an empty list.
  EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();

  // Each opening draws afresh, uniformly and independently: every digit in every place, and repeats.
  std::array<std::set<int>, 3> seen;
  int withRepeat = 0;
  // Reopens straight over the open gate with no frames in between, so the call alone must draw
  // anew. A repeat has a chance of 1 - 0.72 = 0.28, about 84 in 300, and the limits 30 and 140 lie
  // some seven standard deviations away. A given digit stays out of a given place with a chance of
  // 0.9^300, which is negligible.
  for (int i = 0; i < 300; ++i) {
    app.parentalGate().openParentalGate(flindle::GateDestination::ParentsMenu);
    const auto& d = app.parentalGate().gateRandomNumbers();
    for (size_t p = 0; p < 3; ++p) seen[p].insert(d[p]);
    if (d[0] == d[1] || d[1] == d[2] || d[0] == d[2]) ++withRepeat;
  }
  for (const auto& place : seen) EXPECT_EQ(place.size(), 10u);
  EXPECT_GT(withRepeat, 30) << "about 28% of draws repeat a digit";
  EXPECT_LT(withRepeat, 140);
}

TEST(ParentsGateTest, TheRightDigitsChimeAndContinueToTheParentsMenuHalfASecondLater) {
  menu_testing::SettledTitle settled(parents_testing::parentsSetup);
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  openGate(scenario);
  std::vector<int> digits = digitsOnScreen(scenario);
  size_t from = scenario.audio().size();
  typeDigits(scenario, digits);
  EXPECT_EQ(playsSince(scenario, from),
            (std::vector<std::string>{kGateClick, kGateClick, kGateClick, "Audio/xyloUp.mp3@10"}));
  EXPECT_FALSE(app.director.inputOpen());
  // The gate counts as closed at once, while the director keeps its name as the current state
  // until the destination's screen takes over.
  EXPECT_FALSE(app.parentalGate().isOpen());
  EXPECT_EQ(app.currentState(), "parentalGate") << "the state waits for the destination";
  scenario.waitMs(400);
  EXPECT_EQ(app.currentState(), "parentalGate");
  scenario.waitMs(150);
  EXPECT_EQ(app.currentState(), "parentsMenu");
  EXPECT_FALSE(app.director.inputOpen());
  // This makes 1450 ms since the digits were typed, and the next wait makes 1650. The expected
  // moment, 500 + 1050 = 1550 ms, lies between the two.
  scenario.waitMs(900);
  EXPECT_FALSE(app.director.inputOpen()) << "the menu's buttons open 1050 ms after the continuation";
  scenario.waitMs(200);
  EXPECT_TRUE(app.director.inputOpen());
  EXPECT_EQ(app.parentalGate().group()->alpha, 0) << "the gate has faded out";
  EXPECT_FALSE(scenario.findTouchable("1")) << "the keypad has no handler once closed";
}

TEST(ParentsGateTest, AWrongOrderShakesThePanelAndIgnoresKeysUntilTheSlotsEmpty) {
  menu_testing::SettledTitle settled(parents_testing::parentsSetup);
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  // The digits must differ, or the swap below could still be right: 5 5 0 with its first two
  // exchanged is the same entry.
  std::vector<int> digits = openWithDistinctDigits(scenario);
  ASSERT_EQ(digits.size(), 3u);
  size_t from = scenario.audio().size();
  typeDigits(scenario, {digits[1], digits[0], digits[2]});
  EXPECT_EQ(playsSince(scenario, from),
            (std::vector<std::string>{kGateClick, kGateClick, kGateClick, "Audio/bwip.mp3@10"}));
  EXPECT_EQ(app.currentState(), "parentalGate");
  EXPECT_TRUE(app.director.inputOpen());

  // Follow the panel frame by frame: six swings to the left, five to the right, then still.
  const engine::GroupRef& panel = app.parentalGate().group();
  int lefts = 0, rights = 0;
  // A swing counts once, on the frame the panel reaches the end; the flags keep it from counting
  // again while it stays there. The ends are taken at 4.99 so that rounding does not hide a swing
  // of 5.
  bool atLeft = false, atRight = false;
  bool keyTapped = false;
  double shakeMs = 0;
  size_t duringShake = scenario.audio().size();
  for (int frame = 0; frame < 70; ++frame) {
    scenario.frames(1);
    shakeMs += engine::Engine::kFrameMs;
    bool left = panel->x <= -4.99f, right = panel->x >= 4.99f;
    if (left && !atLeft) ++lefts;
    if (right && !atRight) ++rights;
    atLeft = left;
    atRight = right;
    if (!keyTapped && shakeMs > 300) {
      keyTapped = true;
      std::string error;
      ASSERT_TRUE(scenario.tap(std::to_string(digits[0]), error)) << error;
      EXPECT_EQ(slots(scenario).size(), 3u);
      EXPECT_EQ(slots(scenario)[0], std::to_string(digits[1])) << "a key during the shake writes nothing";
    }
    // By the end of the loop the same slots must be empty, so the clearing has to fall after this
    // window.
    if (shakeMs > 700 && shakeMs < 760) {
      EXPECT_FALSE(slots(scenario)[2].empty()) << "the slots stay full";
    }
  }
  EXPECT_EQ(lefts, 6);
  EXPECT_EQ(rights, 5);
  EXPECT_EQ(panel->x, 0);
  EXPECT_TRUE(playsSince(scenario, duringShake).empty()) << "keys during the shake make no click";
  EXPECT_EQ(slots(scenario), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(digitsOnScreen(scenario), digits) << "the same words stay for another try";

  // Typed without reopening the gate: the failed try must leave nothing behind that spoils this
  // one.
  typeDigits(scenario, digits);
  scenario.waitMs(600);
  EXPECT_EQ(app.currentState(), "parentsMenu");
}

TEST(ParentsGateTest, TouchesOutsideTheCancelRectangleGoBackAndInsideItDoNothing) {
  struct Case {
    const char* where;
    float dx, dy;
    bool cancels;
  };
  // Offsets from the middle of the screen, with y growing downwards. Some points lie close to
  // either side of the edge: 176 across is still inside while 184 cancels, and 146 down is inside
  // while 158 cancels. Keys 3 and 4 stand at 0 and 70.5, so 35.25 is the gap between them.
  const Case cases[] = {
      {"the frame's right border", 188, 0, true},
      {"the close mark", 184, -144, true},
      {"the frame's left border", -188, 0, true},
      {"the frame's top border", 0, -155, true},
      {"the frame's bottom border", 0, 158, true},
      {"the backdrop far left", -240, 100, true},
      {"between the keys 3 and 4", 35.25f, 76 - 35.25f, false},
      {"between the two key rows", -35.25f, 76, false},
      {"the entry box", 0, -34, false},
      {"inside the bottom-right corner", 176, 146, false},
      {"the title", 0, -128, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    menu_testing::SettledTitle settled(parents_testing::parentsSetup);
    Scenario& scenario = settled.scenario;
    flindle::App& app = settled.app;
    openGate(scenario);
    // A failed ASSERT inside a helper ends only that helper, so the test has to stop itself.
    if (HasFatalFailure()) return;
    size_t from = scenario.audio().size();
    touchAt(scenario, c.dx, c.dy);
    if (!c.cancels) {
      EXPECT_EQ(app.currentState(), "parentalGate");
      EXPECT_TRUE(app.director.inputOpen());
      EXPECT_TRUE(playsSince(scenario, from).empty());
      EXPECT_EQ(slots(scenario), (std::vector<std::string>{"", "", ""}));
      continue;
    }
    EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{kGateClick});
    EXPECT_EQ(app.currentState(), "title");
    EXPECT_EQ(app.director.previousName(), "parentalGate");
    EXPECT_FALSE(app.director.inputOpen());
    // The checks at 350 and 450 ms bracket the opening of the input at 400; at 1250 ms the fade
    // must be over.
    scenario.waitMs(350);
    EXPECT_FALSE(app.director.inputOpen());
    scenario.waitMs(100);
    EXPECT_TRUE(app.director.inputOpen()) << "input opens 400 ms after cancelling";
    EXPECT_GT(app.parentalGate().group()->alpha, 0) << "still fading out";
    scenario.waitMs(800);
    EXPECT_EQ(app.parentalGate().group()->alpha, 0);
    EXPECT_TRUE(scenario.urls().empty());
    // The title works again, and the gate opens with fresh words.
    openGate(scenario);
  }
}

TEST(ParentsGateTest, KeysAndTheBackdropIgnoreEverythingButABeganTouchWhileInputIsOpen) {
  menu_testing::SettledTitle settled(parents_testing::parentsSetup);
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  openGate(scenario);
  auto key = scenario.findTouchable("7");
  ASSERT_TRUE(key);
  engine::Point at = key->contentCenter();
  size_t from = scenario.audio().size();
  // With the input open, only the phase can be the reason that these touches do nothing. After
  // `closeInput` the phase is the right one, and the closed input is the only reason left.
  for (engine::TouchPhase phase : {engine::TouchPhase::Moved, engine::TouchPhase::Ended, engine::TouchPhase::Cancelled})
    scenario.touch(at.x, at.y, phase);
  scenario.touch(app.geometry.halfW + 200, app.geometry.halfH, engine::TouchPhase::Ended);
  app.director.closeInput();
  scenario.touch(at.x, at.y, engine::TouchPhase::Began);
  scenario.touch(app.geometry.halfW + 200, app.geometry.halfH, engine::TouchPhase::Began);
  EXPECT_TRUE(playsSince(scenario, from).empty());
  EXPECT_EQ(slots(scenario), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(app.currentState(), "parentalGate");
}

// The gate in front of the upfront offers: passing it closes the offer, stops it for good and opens
// its link; leaving it returns to the offer.
TEST(ParentsGateTest, EachDestinationContinuesAndCancellingReturnsToTheScreenBelow) {
  struct Case {
    const char* below;
    const char* destination;
    const char* stateAfter;
    const char* savedFalse;  // the field the continuation sets false, or null
    const char* linkKey;     // in the promotion settings' links, or null for none yet
  };
  const Case cases[] = {
      {"RateMenu", "rateApp", "title", "showRateUpfront", "rateThisAppURL"},
      {"PromoMenu", "promoApp", "title", "showPromoUpfront", nullptr},
      {"title", "promo", "title", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    for (bool pass : {true, false}) {
      TempDir documents;
      Scenario scenario(parents_testing::parentsSetup(documents));
      scenario.waitMs(menu_testing::kTitleReadyMs);
      flindle::App& app = scenario.app();
      // Puts the screen up directly instead of waiting for a launch that is due to show it, so the
      // gate has it as the screen to return to.
      app.director.show(*flindle::screenNamed(c.below));
      app.parentalGate().openParentalGate(*flindle::destinationNamed(c.destination));
      scenario.waitMs(parents_testing::kGateFadeMs);
      if (!pass) {
        int videoRestores = 0;
        // Set only once the gate is open, so messages from opening it are not counted. Each
        // matching message adds one: exactly one is expected for the promotion offer and none for
        // the others.
        app.engine().diagnostics().setLogHandler(
            [&](const std::string& message) { videoRestores += message.find("promotion video") != std::string::npos; });
        touchAt(scenario, 0, 170);
        EXPECT_EQ(app.currentState(), c.below);
        EXPECT_EQ(videoRestores, std::string(c.destination) == "promoApp" ? 1 : 0)
            << "leaving the gate in front of the promotion offer brings its video back";
        scenario.waitMs(500);
        EXPECT_TRUE(app.director.inputOpen());
        EXPECT_TRUE(scenario.urls().empty());
        continue;
      }
      typeDigits(scenario, digitsOnScreen(scenario));
      scenario.waitMs(550);
      EXPECT_EQ(app.currentState(), c.stateAfter);
      if (std::string(c.destination) == "promo") {
        EXPECT_TRUE(app.director.inputOpen()) << "input opens at once";
      }
      if (c.savedFalse) {
        // A second reader of the same folder sees what is on disk, where the app's own record
        // would only show what is in memory.
        flindle::SavedData reread(engine::Documents(documents.path()), engine::Resources(FLINDLE_RESOURCE_DIR));
        reread.load();
        ASSERT_TRUE(reread.has(c.savedFalse));
        EXPECT_EQ(reread.record()[c.savedFalse], false) << "written at once";
      }
      if (c.linkKey) {
        const engine::Json& links = (*app.promoKit().settings())["links"];
        // The whole list is compared, so the link must be opened exactly once and nothing else
        // with it. Cases without a key leave the links unchecked.
        EXPECT_EQ(scenario.urls(), std::vector<std::string>{links[c.linkKey].get<std::string>()});
      }
    }
  }
}

}  // namespace
