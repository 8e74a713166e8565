/*
 * Checks the rule that picks an upfront offer for a launch, the title's entry with its floating
 * play arrow, and the field of drifting shapes behind it. The rule is tried as a plain function
 * fed with hand-made facts, then through whole launches that pass the schedule on in
 * savedData.txt. The tests that need a bare title start from a record whose offers are both
 * followed, so no offer covers it. They step the scenario by milliseconds or frames, so the order
 * of waits and checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "app/menus/background_animation.h"
#include "app/menus/title_screen.h"
#include "app/menus/upfront_decision.h"
#include "app/root/app.h"
#include "tests/app/menu_support.h"

namespace {

using flindle::PromoUpfront;
using flindle::Scenario;
using flindle::UpfrontScreen;
using testing_support::appSetup;
using testing_support::TempDir;

// Runs the decision over launches 1–20 from a fresh record, carrying the schedule from launch to
// launch the way the saved record does, and returns what each launch shows: '-', 'P' or 'R'.
std::string schedule(const std::string& store, bool enablePromo, bool promoEnabled = true, bool remote = false) {
  std::string shown;
  PromoUpfront promo;
  for (int launch = 1; launch <= 20; ++launch) {
    // Built anew for each launch, so `promo` alone carries over. `appStart` keeps its default,
    // which lets the launch decide.
    flindle::UpfrontFacts facts;
    facts.promoUpfront = flindle::buildRecordFor(store).can.promoUpfront;
    facts.promoEnabled = promoEnabled;
    facts.enablePromo = enablePromo;
    facts.remoteDriven = remote;
    facts.appOpenNum = launch;
    facts.showPromoUpfront = promo;
    facts.showRateUpfront = true;
    flindle::UpfrontDecision decision = flindle::decideUpfront(facts);
    // No value means the schedule stays as it was, so the old one is kept. On Google Play launch 1
    // shows the promotion and makes 2 the next due launch; after launch 3 the gap grows to five,
    // giving 8, 13 and 18.
    if (decision.nextPromoUpfront) promo = *decision.nextPromoUpfront;
    shown += decision.screen == UpfrontScreen::Promo ? 'P' : decision.screen == UpfrontScreen::Rate ? 'R' : '-';
  }
  return shown;
}

// Ratings fall on multiples of five. `enablePromo` false removes only the promotion, while
// `promoEnabled` false or a remote-driven device removes the rating as well.
TEST(MenuUpfrontDecisionTest, LaunchSeriesShowTheOffersOnTheirSchedules) {
  //                       launch 1…20
  EXPECT_EQ(schedule("Google Play", true), "PPP-R--P-R--P-R--P-R");
  EXPECT_EQ(schedule("Amazon", true), "PPP-R--P-R--P-R--P-R");
  EXPECT_EQ(schedule("Google Play", false), "----R----R----R----R") << "the rating offer ignores the parents' switch";
  EXPECT_EQ(schedule("Samsung", true), "----R----R----R----R");
  EXPECT_EQ(schedule("Samsung", false), "----R----R----R----R");
  EXPECT_EQ(schedule("iTunes", true), "----R----R----R----R");
  EXPECT_EQ(schedule("Google Play", true, false), "--------------------") << "no promotion in this edition";
  EXPECT_EQ(schedule("Google Play", true, true, true), "--------------------") << "remote-driven devices";
}

TEST(MenuUpfrontDecisionTest, OnlyTheFirstTitleEntryOfALaunchDecidesAndANeverStaysNever) {
  flindle::UpfrontFacts facts;
  facts.promoUpfront = true;
  facts.enablePromo = true;
  facts.appOpenNum = 10;
  facts.showRateUpfront = true;
  // Launch 10 is a multiple of five, so with the promotion ruled out the rating offer takes its
  // place; once that is off too, nothing is left to show.
  facts.showPromoUpfront = {PromoUpfront::Kind::Never, 0};
  EXPECT_EQ(flindle::decideUpfront(facts).screen, UpfrontScreen::Rate);
  facts.showRateUpfront = false;
  EXPECT_EQ(flindle::decideUpfront(facts).screen, UpfrontScreen::None);
  facts.showPromoUpfront = {};
  facts.appStart = false;
  EXPECT_EQ(flindle::decideUpfront(facts).screen, UpfrontScreen::None);
  facts.appStart = true;
  facts.appOpenNum = 5;
  facts.showRateUpfront = true;
  flindle::UpfrontDecision first = flindle::decideUpfront(facts);
  EXPECT_EQ(first.screen, UpfrontScreen::Promo) << "rule (a) wins over the rating offer at a multiple of 5";
  ASSERT_TRUE(first.nextPromoUpfront);
  EXPECT_EQ(first.nextPromoUpfront->launch, 6);
}

// The same schedule through real launches that share one documents folder.
TEST(MenuUpfrontDecisionTest, LaunchesStoreTheScheduleAndLogTheOfferThatIsDue) {
  struct Case {
    const char* edition;
    bool enablePromo;
    const char* expected;  // launches 1–8
  };
  for (const Case& c : {Case{"Google Play", true, "PPP-R--P"}, Case{"Samsung", true, "----R---"},
                        Case{"Google Play", false, "----R---"}}) {
    SCOPED_TRACE(std::string(c.edition) + (c.enablePromo ? " promo on" : " promo off"));
    // One folder serves all eight launches of a case and the file is written once with a count of
    // 0, so launch 5 is reached only if each run stores its own count.
    TempDir documents;
    std::ofstream(documents.file("savedData.txt"))
        << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":)"
        << (c.enablePromo ? "true" : "false") << R"(,"appOpenNum":0,"showPopupAt":0,"keptMember":"x"})";
    std::string shown;
    for (int launch = 1; launch <= 8; ++launch) {
      Scenario scenario(appSetup(documents.path(), c.edition));
      scenario.waitMs(menu_testing::kTitleReadyMs);
      UpfrontScreen decided = scenario.app().titleScreen().lastUpfrontDecision();
      shown += decided == UpfrontScreen::Promo ? 'P' : decided == UpfrontScreen::Rate ? 'R' : '-';
      EXPECT_FALSE(scenario.app().titleScreen().launchOffers().appStart) << "later entries of this launch are plain";
      if (launch == 1 && c.enablePromo && std::string(c.edition) == "Google Play") {
        auto saved = engine::parseJsonObject([&] {
          std::ifstream in(documents.file("savedData.txt"));
          return std::string(std::istreambuf_iterator<char>(in), {});
        }());
        ASSERT_TRUE(saved);
        // The stored number is the launch at which the promotion is next due: launch 1 has shown
        // it, so 2. `keptMember`, which the test added itself, must survive the rewrite of the
        // record.
        EXPECT_EQ((*saved)["showPromoUpfront"], 2) << "saved before the offer opens";
        EXPECT_EQ((*saved)["showRateUpfront"], true);
        EXPECT_EQ((*saved)["keptMember"], "x");
      }
    }
    EXPECT_EQ(shown, c.expected);
  }
}

TEST(MenuTitleTest, TheEntryRaisesThePanelShowsTheButtonsAndFloatsTheArrow) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::App& app = scenario.app();
  scenario.waitMs(2250);  // the logo has faded, the panel is rising
  EXPECT_FALSE(app.director.inputOpen());
  flindle::TitleElements& el = app.titleScreen().elements();
  scenario.waitMs(1450);
  EXPECT_TRUE(app.director.inputOpen()) << "600 ms after the panel has settled";
  scenario.waitMs(200);
  EXPECT_NEAR(app.chrome.underlineGroup->y, app.geometry.underlinePositionMid, 0.01);
  EXPECT_EQ(el.playLogoButton->alpha, 1);
  EXPECT_EQ(el.forParentsButton->x, el.forParentsButtonX);
  EXPECT_FALSE(app.titleScreen().launchOffers().appStart);
  float lo = 1e9f, hi = -1e9f;
  // The sine of frame / 30 needs about 188.5 counts for a full turn, so 200 frames meet both ends
  // of the swing. Far fewer could miss one and give a span below 5.
  for (int i = 0; i < 200; ++i) {
    scenario.frames(1);
    lo = std::min(lo, el.playArrow->x);
    hi = std::max(hi, el.playArrow->x);
  }
  EXPECT_NEAR(hi - lo, 5, 0.1) << "the arrow floats 2.5 either side";
  EXPECT_NEAR(el.playArrow->x, el.playArrowInitX + 2.5f * std::sin(el.playArrowFrame / 30.0f), 1e-3);

  std::string error;
  ASSERT_TRUE(scenario.tap("play", error)) << error;
  // Checked before any wait: leaving the title has to stop the float at once, and coming back has
  // to start it again.
  EXPECT_FALSE(app.titleScreen().isArrowFloating());
  scenario.waitMs(menu_testing::kSettleMs);
  menu_testing::tapAndSettle(scenario, "back");
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_TRUE(app.titleScreen().isArrowFloating());
  EXPECT_TRUE(app.director.inputOpen());
}

TEST(MenuBackgroundTest, PushesAShapeClearOfEachCloseNeighbourInTurn) {
  struct Case {
    float x;
    std::vector<float> others;
    float expected;
  };
  // A neighbour closer than 78 moves the shape to that neighbour's x plus 150: 1077 gives 1227,
  // 923 gives 1073. With 1050 then 1200 the shape goes to 1200, meets the second and ends at 1350.
  // With 1200 first, that one is 200 away and passed over, so the later push leaves the shape
  // right on top of it.
  const Case cases[] = {
      {1000, {}, 1000},           {1000, {1077}, 1227},  // strictly within 78
      {1000, {1078}, 1000},                              // exactly 78 is clear
      {1000, {922}, 1000},        {1000, {923}, 1073},   // a neighbour to the left pushes past it too
      {1000, {1050, 1200}, 1350},                        // pushed into the next one, then past it
      {1000, {1200, 1050}, 1200},                        // the order matters: compared only once each
  };
  for (const Case& c : cases) EXPECT_EQ(flindle::spaceShape(c.x, c.others), c.expected);
}

TEST(MenuBackgroundTest, TenShapesAreDrawnFromTheClockAndFollowTheGameType) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::App& app = scenario.app();
  scenario.waitMs(2200);
  const auto& shapes = app.titleScreen().background().shapes();
  ASSERT_EQ(shapes.size(), 10u);
  // The field is built at the end of the logo fade, reseeded from the clock then.
  engine::Random random;
  // The clock is cut to whole seconds, so the seed matches only while it still reads the second in
  // which the field was built.
  random.seed(static_cast<std::uint32_t>(app.engine().wallClockSeconds()));
  float size = static_cast<float>(random.between(40, 200));
  // The value is not used, but the draw has to be made: numbers come in sequence, and without it
  // x, y and alpha would each take the wrong one.
  random.between(40, 200);
  float x = static_cast<float>(random.between(640, 2200));
  float y = static_cast<float>(random.between(-120, 320));
  float alpha = static_cast<float>(random.unit() / 1.5);
  auto first = std::static_pointer_cast<engine::Image>(shapes[0]);
  EXPECT_EQ(first->resourceName(), "Images/UI/bg1.png");
  EXPECT_NEAR(first->width(), size, 0.5);  // it has drifted for at most a frame
  EXPECT_NEAR(first->x, x, 2);
  EXPECT_NEAR(first->y, y, 2);
  EXPECT_NEAR(first->alpha, alpha, 0.02);
  std::set<std::string> pictures;
  for (size_t i = 0; i < shapes.size(); ++i) {
    pictures.insert(shapes[i]->resourceName());
    EXPECT_EQ(shapes[i]->resourceName(), "Images/UI/bg" + std::to_string(i % 5 + 1) + ".png");
    EXPECT_NEAR(shapes[i]->tint.r, 54 / 255.0f, 1e-4);
  }
  EXPECT_EQ(pictures.size(), 5u);

  scenario.waitMs(2000);
  menu_testing::tapPath(scenario, {"play", "shapes"});
  ASSERT_EQ(shapes.size(), 10u);
  for (const auto& shape : shapes) EXPECT_EQ(shape->resourceName(), "Images/UI/bgStar.png");
  menu_testing::tapPath(scenario, {"back", "colors"});
  for (size_t i = 0; i < shapes.size(); ++i)
    EXPECT_EQ(shapes[i]->resourceName(), "Images/UI/bg" + std::to_string(i % 5 + 1) + ".png");
  // Counts the group's children, not the list: shapes of an earlier field left behind would push
  // it above ten.
  EXPECT_EQ(app.titleScreen().background().group()->numChildren(), 10u) << "the old field went";
}

TEST(MenuBackgroundTest, AShapeThatArrivesIsSentRoundAgainFromTheRight) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  scenario.waitMs(2200);
  auto shape = scenario.app().titleScreen().background().shapes()[0];
  // Ends the drift the shape already had, so that only the new trip moves it.
  scenario.engine().tweens().cancelAll(shape.get());
  scenario.app().titleScreen().repeatBgAnimation(shape);
  EXPECT_GE(shape->x, 912);
  EXPECT_EQ(shape->rotation, 0);
  EXPECT_GE(shape->width(), 40);
  EXPECT_LE(shape->width(), 200);
  // Has to outlast one trip, so that the shape has arrived and been sent off again. The limit is
  // then 880 instead of 912, as the new trip has already carried it a little to the left.
  scenario.waitMs(50100);
  EXPECT_GE(shape->x, 880) << "it arrived and started again from the right";
}

}  // namespace
