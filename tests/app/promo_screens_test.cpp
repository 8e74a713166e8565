/*
 * Runs the app in simulated time and checks its promotion and rating offers, promotion button,
 * store links and rating prompt. A test usually prepares a documents folder, at times with a saved
 * record, and starts a scenario on it. It then lets time pass, touches or taps, and reads back the
 * state, opened links, alerts or dumped objects. Launches that share one folder also share the
 * launch count and the offer flags, so a series of them plays out the life of one install. Links
 * behind an offer or the button open only after the gate's three digits have been read off the
 * screen and typed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/menus/title_screen.h"
#include "app/parents/parental_gate.h"
#include "app/promo/alert_link.h"
#include "app/promo/promo_button.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/promo/store_links.h"
#include "app/root/startup.h"
#include "app/shell/build_config.h"
#include "engine/backend/sdl/screenshot.h"
#include "tests/app/parents_support.h"
#include "tests/resources/picture_on_face.h"
#include "tests/support/app_fixture.h"

namespace {

using testing_support::appSetup;
using testing_support::TempDir;

// The first title entry has settled and a due offer has opened (it opens 500 ms after the entry).
constexpr double kLaunchSettledMs = 4500;
// The video comes 1100 ms after the offer opens; its still picture goes 1000 ms after "ready".
constexpr double kVideoShownMs = 2500;

// Replaces the whole record, because opening the stream truncates the file. The temporary stream
// closes at the end of the statement, so the text is on disk on return. Call it before building
// the scenario that should start from this record.
void writeRecord(const std::string& documents, const std::string& json) {
  std::ofstream(documents + "/savedData.txt") << json;
}

// Launches of one install: every launch is a new app on the same documents folder.
class Install {
 public:
  explicit Install(std::string edition, std::string model = "Desktop")
      : edition_(std::move(edition)), model_(std::move(model)) {}

  // The country is read on each call, so changing it affects the next launch and not a scenario
  // that already exists.
  flindle::ScenarioSetup setup() const {
    flindle::ScenarioSetup s = appSetup(documents_.path(), edition_);
    s.device.model = model_;
    s.device.country = country;
    return s;
  }
  // The scenario comes back 4500 ms into its life, past the point where a due offer opens, so a
  // test that needs the opening itself has to build one from setup() instead. The caller owns it,
  // and the tests here end one launch before starting the next because both work on the same
  // folder.
  std::unique_ptr<flindle::Scenario> launch() {
    auto scenario = std::make_unique<flindle::Scenario>(setup());
    scenario->waitMs(kLaunchSettledMs);
    return scenario;
  }
  const std::string& documents() const { return documents_.path(); }
  std::string country = "US";

 private:
  // One folder for the whole series: the count and flags one launch saves are what the next one
  // starts from.
  TempDir documents_;
  std::string edition_;
  std::string model_;
};

// --- Which screen greets each launch ---------------------------------------------------------

struct SeriesCase {
  // Becomes the suffix of the generated test name, where googletest accepts no spaces, so it is
  // kept apart from the edition: "GooglePlay" for "Google Play".
  const char* name;
  const char* edition;
  const char* model;
  // False writes a record with enablePromo off before the first launch. True leaves the folder
  // empty, as on a fresh install.
  bool promoSwitchOn;
  // Launch numbers, counted from 1, at which each offer is expected. A launch found in neither set
  // has to show the plain title.
  std::set<int> promo;
  std::set<int> rate;
};

// Keeps the test's listed name readable.
void PrintTo(const SeriesCase& c, std::ostream* out) { *out << c.name; }

// The first three launches, then every fifth one after the third: 3, 8, 13, 18. The rating
// launches are the multiples of five, so the two sets never claim the same launch.
const std::set<int> kPromoLaunches = {1, 2, 3, 8, 13, 18};
const std::set<int> kRateLaunches = {5, 10, 15, 20};

class LaunchSeriesTest : public ::testing::TestWithParam<SeriesCase> {};

// Plays twenty launches of one install without touching anything, so no offer is followed and the
// schedule depends on the launch count alone. Each scenario ends with its loop pass, before the
// next one opens the same folder.
TEST_P(LaunchSeriesTest, EachLaunchShowsTheOfferItsCountCallsFor) {
  const SeriesCase& c = GetParam();
  Install install(c.edition, c.model);
  if (!c.promoSwitchOn)
    writeRecord(
        install.documents(),
        R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":false,"appOpenNum":0,"showPopupAt":0})");
  std::set<int> promo, rate;
  for (int launch = 1; launch <= 20; ++launch) {
    auto scenario = install.launch();
    const std::string state = scenario->app().currentState();
    if (state == "PromoMenu") promo.insert(launch);
    if (state == "RateMenu") rate.insert(launch);
    if (state != "PromoMenu" && state != "RateMenu") {
      EXPECT_EQ(state, "title") << "launch " << launch;
      EXPECT_GT(scenario->app().titleScreen().elements().playLogoButton->alpha, 0.5f) << "a plain title at " << launch;
    }
    EXPECT_TRUE(scenario->alerts().empty()) << "the shipped frequency 0 never prompts (launch " << launch << ")";
    // Holds for both kinds of start, since the count begins at 0 in the written record and is
    // absent on a fresh install.
    EXPECT_EQ(scenario->app().savedData.number("appOpenNum"), launch);
    // Later launches build on what this one saved, so the series stops at the first failure. The
    // two comparisons below then see sets that were cut short and fail as well.
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(promo, c.promo);
  EXPECT_EQ(rate, c.rate);
}

// The rows vary one thing at a time. Switching promotion off, or an edition without it, empties
// the promotion set but leaves the rating launches as they are, so neither schedule shifts the
// other. The last row shows that the device model alone, with the same "Google Play" edition,
// removes both offers.
INSTANTIATE_TEST_SUITE_P(
    Editions, LaunchSeriesTest,
    ::testing::Values(SeriesCase{"GooglePlay", "Google Play", "Desktop", true, kPromoLaunches, kRateLaunches},
                      SeriesCase{"Amazon", "Amazon", "Desktop", true, kPromoLaunches, kRateLaunches},
                      SeriesCase{"GooglePlayPromotionOff", "Google Play", "Desktop", false, {}, kRateLaunches},
                      SeriesCase{"iTunes", "iTunes", "Desktop", true, {}, kRateLaunches},
                      SeriesCase{"Samsung", "Samsung", "Desktop", true, {}, kRateLaunches},
                      SeriesCase{"AmazonFTV", "Amazon FTV", "AFTMM", true, {}, {}},
                      SeriesCase{"Ouya", "Ouya", "Desktop", true, {}, {}},
                      SeriesCase{"GooglePlayOnATvBox", "Google Play", "Nexus Player", true, {}, {}}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// Ten launches on one folder cover numbers 1, 2, 3 and 8, where other builds promote, and 5 and
// 10, where they ask for a rating. Only the bundle ID differs from the usual setup, and it must
// also keep the promotion button from being made.
TEST(LaunchSeriesWithoutPromotionTest, TheBuildWithoutPromotionNeverShowsAnOffer) {
  TempDir documents;
  for (int launch = 1; launch <= 10; ++launch) {
    flindle::ScenarioSetup setup = appSetup(documents.path());
    setup.app.bundleID = "dar.ezuzariradez.izavadazirozivi";
    flindle::Scenario scenario(setup);
    scenario.waitMs(kLaunchSettledMs);
    EXPECT_EQ(scenario.app().currentState(), "title") << "launch " << launch;
    EXPECT_FALSE(scenario.app().promoButton().promo());
  }
}

// --- Following and closing --------------------------------------------------------------------

void passGate(flindle::Scenario& scenario) {
  // The gate takes touches only once it is in, so the fade is waited out before its state is
  // checked and the keypad used.
  scenario.waitMs(parents_testing::kGateFadeMs);
  ASSERT_EQ(scenario.app().currentState(), "parentalGate");
  // The answer comes from the words on the screen, so this works with whatever digits the gate
  // chose. A failed ASSERT here leaves only this helper, and the calling test carries on to its
  // own checks.
  std::vector<int> digits = parents_testing::digitsOnScreen(scenario);
  ASSERT_EQ(digits.size(), 3u);
  parents_testing::typeDigits(scenario, digits);
  // Callers look at the opened links and the state straight after this, so the wait has to cover
  // the gate's 500 ms and the return to the title.
  scenario.waitMs(1500);
}

// One install lived through twenty launches: the promotion is closed at 1 and followed at 2, the
// rating offer is closed at 5 and followed at 10. Each block ends its app before the next launch,
// so only what was saved to the folder carries over.
TEST(UpfrontFollowingTest, OnlyFollowingALinkStopsItsOfferForGood) {
  Install install("Google Play");
  {
    auto first = install.launch();
    ASSERT_EQ(first->app().currentState(), "PromoMenu");
    first->waitMs(kVideoShownMs);
    parents_testing::touchAt(*first, 200, 0);  // the dimmed surround
    first->waitMs(500);
    EXPECT_EQ(first->app().currentState(), "title");
    EXPECT_TRUE(first->urls().empty());
    EXPECT_EQ(first->app().engine().videos().liveCount(), 0u) << "closing removes the video";
    first->waitMs(1000);
    EXPECT_GT(first->app().titleScreen().elements().playLogoButton->alpha, 0.9f);
    EXPECT_TRUE(first->app().director.inputOpen());
  }
  {
    auto second = install.launch();
    ASSERT_EQ(second->app().currentState(), "PromoMenu") << "closing did not change the schedule";
    second->waitMs(kVideoShownMs);
    flindle::PromoUpfrontScreen& offer = second->app().promoUpfrontScreen();
    EXPECT_EQ(offer.vidImage->alpha, 0) << "the video has taken the still picture's place";
    parents_testing::touchAt(*second, 0, 0);
    // No time passes between the touch and these two checks, so the video's removal and the still
    // picture's return must happen while the touch itself is handled.
    EXPECT_EQ(second->app().engine().videos().liveCount(), 0u) << "the window removes the video at once";
    EXPECT_EQ(offer.vidImage->alpha, 1);
    passGate(*second);
    EXPECT_EQ(second->urls(), (std::vector<std::string>{flindle::buildRecordFor("Google Play").can.promoUpfrontLink}));
    EXPECT_EQ(second->app().currentState(), "title");
    // This saved flag is what keeps the promotion away from the launches below. Closing the offer
    // at launch 1 left the schedule alone.
    EXPECT_FALSE(second->app().savedData.record().at("showPromoUpfront").get<bool>());
  }
  // Launches 3 and 8 would have promoted had the link not been followed. The rating offer has its
  // own flag and still comes at 5.
  for (int launch = 3; launch <= 9; ++launch) {
    auto scenario = install.launch();
    const std::string state = scenario->app().currentState();
    EXPECT_NE(state, "PromoMenu") << "launch " << launch;
    if (launch == 5) {
      ASSERT_EQ(state, "RateMenu");
      scenario->waitMs(1200);
      // Negative offsets go up from the centre, and -170 lies past the window's top margin, so
      // this closes the offer without following its link.
      parents_testing::touchAt(*scenario, 0, -170);  // above the window
      scenario->waitMs(500);
      EXPECT_EQ(scenario->app().currentState(), "title");
    }
  }
  {
    auto tenth = install.launch();
    ASSERT_EQ(tenth->app().currentState(), "RateMenu") << "closing did not change the schedule";
    tenth->waitMs(1200);
    parents_testing::touchAt(*tenth, 0, 0);
    passGate(*tenth);
    EXPECT_EQ(tenth->urls(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=roz.adivudovevar.ederivuzedi"}));
    EXPECT_FALSE(tenth->app().savedData.record().at("showRateUpfront").get<bool>());
  }
  // With both flags off nothing is left to show, though 13 and 18 are promotion launches and 15
  // and 20 rating launches in the full schedule.
  for (int launch = 11; launch <= 20; ++launch) {
    auto scenario = install.launch();
    EXPECT_EQ(scenario->app().currentState(), "title") << "launch " << launch;
  }
}

TEST(UpfrontFollowingTest, APlayTapRightAfterClosingAnOfferLeavesInputClosedThroughTheSelectEntrance) {
  Install install("Google Play");
  auto first = install.launch();
  ASSERT_EQ(first->app().currentState(), "PromoMenu");
  first->waitMs(kVideoShownMs);
  parents_testing::touchAt(*first, 200, 0);  // the dimmed surround closes the offer
  first->waitMs(200);                        // input has opened again
  ASSERT_TRUE(first->app().director.inputOpen());
  std::string error;
  ASSERT_TRUE(first->tap("play", error)) << error;
  ASSERT_FALSE(first->app().director.inputOpen());
  // The title's own opening, 600 ms after the close, must not reopen input on the select screen.
  for (int frame = 0; frame < 60; ++frame) {
    // Steps one frame at a time so that even a single frame of open input is caught. The play tap
    // comes 200 ms after the close, so the loop has to run past the remaining 400 ms to meet the
    // title's delayed opening. Frames still in the title state are not judged.
    first->frames(1);
    if (first->app().currentState() != "title") {
      EXPECT_FALSE(first->app().director.inputOpen()) << "frame " << frame;
    }
  }
}

// The title's own opening opens input while an offer still fades in, so a child can close it
// before it has arrived; it must then go away as it does when closed later.
struct EarlyCloseCase {
  const char* name;
  const char* record;  // empty: a fresh install
  // The state to wait for, which also decides whose group the test watches.
  const char* state;
};

void PrintTo(const EarlyCloseCase& c, std::ostream* out) { *out << c.name; }

class EarlyCloseTest : public ::testing::TestWithParam<EarlyCloseCase> {};

TEST_P(EarlyCloseTest, AnOfferClosedWhileItFadesInIsGoneForGood) {
  const EarlyCloseCase& c = GetParam();
  // The scenario is built from setup() and not launch(), whose 4500 ms wait would let the offer
  // finish fading in.
  Install install("Google Play");
  if (*c.record) writeRecord(install.documents(), c.record);
  flindle::Scenario scenario(install.setup());
  flindle::App& app = scenario.app();
  // Stops at the very first frame on which the offer is current and input is open, the earliest
  // moment a child could touch it. If 600 frames pass without that, the two assertions below end
  // the test.
  for (int frame = 0; frame < 600 && !(app.currentState() == c.state && app.director.inputOpen()); ++frame)
    scenario.frames(1);
  ASSERT_EQ(app.currentState(), c.state);
  ASSERT_TRUE(app.director.inputOpen());
  const engine::GroupRef& group =
      std::string(c.state) == "PromoMenu" ? app.promoUpfrontScreen().group() : app.rateUpfrontScreen().group();
  // Guards the premise: with the group already at full alpha this would only repeat an ordinary
  // close.
  ASSERT_LT(group->alpha, 1) << "still fading in";

  parents_testing::touchAt(scenario, 230, 160);  // the surround
  EXPECT_EQ(app.currentState(), "title");
  // Long enough for a fade-in that was not cancelled to bring the group back, which the zero alpha
  // below would expose.
  scenario.waitMs(2000);
  EXPECT_EQ(group->alpha, 0);
  const engine::Json dump = scenario.dump();
  for (const auto& object : dump["objects"]) {
    const std::string name = object["name"];
    // The exits are looked up by name in the dump, so one that is no longer listed also counts as
    // gone.
    if (name == "promoExit" || name == "rateExit") {
      EXPECT_EQ(object["alpha"], 0) << name;
    }
  }
  std::string error;
  ASSERT_TRUE(scenario.tap("play", error)) << error;
  EXPECT_NE(app.currentState(), "title") << "the title plays on";
}

// The empty record makes this a first launch, which promotes. The other one stores a count of 4,
// so this is launch 5, a rating launch, with promotion switched off.
INSTANTIATE_TEST_SUITE_P(
    Offers, EarlyCloseTest,
    ::testing::Values(EarlyCloseCase{"Promotion", "", "PromoMenu"},
                      EarlyCloseCase{"Rating",
                                     R"({"enablePromo":false,"appOpenNum":4,"showRateUpfront":true})",
                                     "RateMenu"}),
    [](const ::testing::TestParamInfo<EarlyCloseCase>& info) { return std::string(info.param.name); });

// Touching the window removes the video before the gate opens, so coming back has to start a new
// one. It is live at once, but the still picture covers it until the video is ready and has run
// for 1000 ms, hence the further wait.
TEST(UpfrontFollowingTest, LeavingTheGateBringsThePromotionVideoBack) {
  Install install("Google Play");
  auto scenario = install.launch();
  scenario->waitMs(kVideoShownMs);
  parents_testing::touchAt(*scenario, 0, 0);
  scenario->waitMs(parents_testing::kGateFadeMs);
  ASSERT_EQ(scenario->app().currentState(), "parentalGate");
  parents_testing::touchAt(*scenario, 230, 0);  // outside the panel
  EXPECT_EQ(scenario->app().currentState(), "PromoMenu");
  EXPECT_EQ(scenario->app().engine().videos().liveCount(), 1u);
  scenario->waitMs(1100);
  EXPECT_EQ(scenario->app().promoUpfrontScreen().vidImage->alpha, 0);
  EXPECT_TRUE(scenario->app().promoUpfrontScreen().video()->isPlaying());
}

// --- Window and exit areas --------------------------------------------------------------------

enum class Outcome { Gate, Close, Nothing };

struct AreaPoint {
  // Content units, with dy growing downwards: 143 is in the bottom band and -155 in the top
  // margin.
  float dx, dy;  // from the content centre
  // Two results for one point, because the promotion window reaches further left. At (-200, 0) the
  // rating screen closes while the promotion screen opens the gate.
  Outcome rate, promo;
  const char* why;
};

// The Nothing rows lie on the window picture but outside both touch areas. They make sure such a
// touch neither follows the link nor falls through and closes the offer.
const AreaPoint kAreaPoints[] = {
    {0, 0, Outcome::Gate, Outcome::Gate, "middle of the window"},
    {100, -40, Outcome::Gate, Outcome::Gate, "the window area's lower right part"},
    {60, -95, Outcome::Gate, Outcome::Gate, "the window area's upper part"},
    {100, -80, Outcome::Nothing, Outcome::Nothing, "on the window, in neither area"},
    {120, -50, Outcome::Nothing, Outcome::Nothing, "on the window right of the window area"},
    {0, -120, Outcome::Nothing, Outcome::Nothing, "on the window above the window area"},
    {0, 143, Outcome::Gate, Outcome::Gate, "the bottom band belongs to the window"},
    {-171, 0, Outcome::Gate, Outcome::Gate, "the left band belongs to the window"},
    {-200, 0, Outcome::Close, Outcome::Gate, "left of the rating window; the promotion window's wide band"},
    {-240, 100, Outcome::Close, Outcome::Gate, "the promotion window's band near its left edge"},
    {160, -144, Outcome::Close, Outcome::Close, "the close mark"},
    {145, 0, Outcome::Close, Outcome::Close, "the window's right margin"},
    {0, -155, Outcome::Close, Outcome::Close, "the window's top margin"},
    {0, 170, Outcome::Close, Outcome::Close, "below the window area"},
    {230, 160, Outcome::Close, Outcome::Close, "the surround"},
};

class UpfrontAreasTest : public ::testing::Test {
 protected:
  // An install whose first launch shows the plain title, so the offer is opened by hand.
  UpfrontAreasTest() : scenario_(appSetup(documents_.path(), "Samsung")) { scenario_.waitMs(kLaunchSettledMs); }

  // Touches a point and tells the result from the state it leads to. A gate is left again before
  // returning, so after Gate or Nothing the offer is still current, and after Close the title is.
  // Any other state is reported as a failure, although Nothing is returned.
  Outcome touch(const AreaPoint& point, const std::string& screenState) {
    parents_testing::touchAt(scenario_, point.dx, point.dy);
    scenario_.frames(2);
    const std::string state = scenario_.app().currentState();
    if (state == "parentalGate") {
      // The first wait lets the gate come in so that it can be left. The second lets it fade out,
      // because the offer ignores touches while the gate still shows.
      scenario_.waitMs(parents_testing::kGateFadeMs);
      parents_testing::touchAt(scenario_, 235, 0);  // leave the gate
      scenario_.waitMs(parents_testing::kGateFadeMs);
      EXPECT_EQ(scenario_.app().currentState(), screenState);
      return Outcome::Gate;
    }
    if (state == "title") return Outcome::Close;
    EXPECT_EQ(state, screenState);
    return Outcome::Nothing;
  }

  // Opens the rating offer, opens its gate by the window and leaves the gate again at once.
  void leaveTheGateOverTheRatingOffer() {
    // Returns right after the touch that leaves the gate, with the gate still fading over the
    // offer. Callers measure their own waits from that moment.
    scenario_.app().rateUpfrontScreen().initRateUpfront();
    scenario_.app().rateUpfrontScreen().openRateUpfront();
    scenario_.waitMs(1200);
    parents_testing::touchAt(scenario_, 0, 0);
    scenario_.waitMs(parents_testing::kGateFadeMs);
    parents_testing::touchAt(scenario_, 235, 0);  // leave the gate
  }

  // Must stay declared before the scenario: members are built in this order, and the scenario's
  // setup needs the folder's path. The folder is also destroyed last.
  TempDir documents_;
  flindle::Scenario scenario_;
};

// The screen is set up once and then opened anew for each point, even where the last outcome left
// it open, so every point starts from a settled offer with open input.
TEST_F(UpfrontAreasTest, EveryPointOfTheRatingScreenOpensTheGateClosesOrDoesNothing) {
  flindle::App& app = scenario_.app();
  app.rateUpfrontScreen().initRateUpfront();
  for (const AreaPoint& point : kAreaPoints) {
    SCOPED_TRACE(point.why);
    app.rateUpfrontScreen().openRateUpfront();
    scenario_.waitMs(1200);
    ASSERT_TRUE(app.director.inputOpen());
    Outcome outcome = touch(point, "RateMenu");
    EXPECT_EQ(outcome, point.rate);
    // Only a close leaves the offer on its way out, so only then does it need time before the next
    // opening.
    if (outcome == Outcome::Close) scenario_.waitMs(500);
  }
}

// The same table read through its promotion column. The fixture's Samsung edition has no promotion
// launches in the series above, so the screen appears here only because the test opens it.
TEST_F(UpfrontAreasTest, EveryPointOfThePromotionScreenOpensTheGateClosesOrDoesNothing) {
  flindle::App& app = scenario_.app();
  app.promoUpfrontScreen().initPromoUpfront();
  for (const AreaPoint& point : kAreaPoints) {
    SCOPED_TRACE(point.why);
    app.promoUpfrontScreen().openPromoUpfront();
    scenario_.waitMs(1200);
    ASSERT_TRUE(app.director.inputOpen());
    Outcome outcome = touch(point, "PromoMenu");
    EXPECT_EQ(outcome, point.promo);
    if (outcome == Outcome::Close) scenario_.waitMs(500);
  }
}

TEST_F(UpfrontAreasTest, TheWindowWaitsUntilTheGateHasFadedAway) {
  flindle::App& app = scenario_.app();
  leaveTheGateOverTheRatingOffer();  // input opens 400 ms later
  // Lands between two moments: input is open again after 400 ms, but at 600 ms the gate is still
  // visible. Open input alone therefore cannot be what holds these touches back.
  scenario_.waitMs(600);
  ASSERT_TRUE(app.director.inputOpen());
  ASSERT_GT(app.parentalGate().group()->alpha, 0);
  for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{230.0f, 160.0f}}) {
    parents_testing::touchAt(scenario_, dx, dy);
    EXPECT_EQ(app.currentState(), "RateMenu") << "neither the window nor the exit acts while the gate shows";
  }
  // 1600 ms after leaving, the gate is gone and the same touch on the window works again.
  scenario_.waitMs(1000);
  parents_testing::touchAt(scenario_, 0, 0);
  EXPECT_EQ(app.currentState(), "parentalGate");
}

// A touch on the surround at the first frame the gate shows as gone, as a page that watches the
// screen makes it, closes the offer: the last frames of the gate's fade-out are a hair above zero.
TEST_F(UpfrontAreasTest, TheSurroundClosesAsSoonAsTheGateOverItLooksGone) {
  flindle::App& app = scenario_.app();
  leaveTheGateOverTheRatingOffer();
  // Judges by the dump, as an outside page would, and not by the group's own alpha that the test
  // above reads. The touch has to work from the first frame whose dump no longer gives gateExit an
  // alpha above zero.
  const auto gateShows = [&] {
    const engine::Json dump = scenario_.dump();
    for (const auto& object : dump["objects"])
      if (object["name"] == "gateExit" && object["alpha"].get<double>() > 0) return true;
    return false;
  };
  for (int frame = 0; frame < 200 && gateShows(); ++frame) scenario_.frames(1);
  ASSERT_FALSE(gateShows());
  ASSERT_TRUE(app.director.inputOpen());
  parents_testing::touchAt(scenario_, 230, 160);
  EXPECT_EQ(app.currentState(), "title");
}

// --- The promotion screen's video ------------------------------------------------------------

TEST(PromoVideoTest, ADamagedVideoShowsTheErrorAlertAndTheScreenStillCloses) {
  TempDir resources;
  // Links every shipped entry except the video into a private folder. Leaving vid.mp4 out matters:
  // with a link in its place, the write below would go through it and overwrite the shipped file.
  for (const auto& entry : std::filesystem::directory_iterator(FLINDLE_RESOURCE_DIR))
    if (entry.path().filename() != "vid.mp4")
      std::filesystem::create_symlink(entry.path(), std::filesystem::path(resources.path()) / entry.path().filename());
  // 4096 identical bytes under the video's name: the file exists and opens, but cannot be decoded
  // as a video.
  std::ofstream(resources.file("vid.mp4"), std::ios::binary) << std::string(4096, '\x5a');
  TempDir documents;
  flindle::ScenarioSetup setup = appSetup(documents.path());
  setup.app.engine.resourceDirectory = resources.path();
  flindle::Scenario scenario(setup);
  scenario.waitMs(kLaunchSettledMs);
  ASSERT_EQ(scenario.app().currentState(), "PromoMenu");
  scenario.waitMs(kVideoShownMs);
  ASSERT_EQ(scenario.alerts().size(), 1u);
  EXPECT_EQ(scenario.alerts()[0].title, "Error!");
  EXPECT_FALSE(scenario.alerts()[0].message.empty());
  EXPECT_EQ(scenario.alerts()[0].buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(scenario.app().promoUpfrontScreen().vidImage->alpha, 1) << "the still picture stays";
  std::string error;
  // Buttons are counted from 1, so this presses the only one, OK.
  ASSERT_TRUE(scenario.answerAlert(1, error)) << error;
  parents_testing::touchAt(scenario, 200, 0);
  scenario.waitMs(600);
  EXPECT_EQ(scenario.app().currentState(), "title");
}

TEST(PromoVideoTest, TheVideoLoopsAndItsPicturesChangeOnScreen) {
  TempDir documents;
  flindle::Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(kLaunchSettledMs);
  ASSERT_EQ(scenario.app().currentState(), "PromoMenu");
  scenario.waitMs(kVideoShownMs);
  flindle::App& app = scenario.app();
  const auto& video = app.promoUpfrontScreen().video();
  ASSERT_TRUE(video);
  // Draws the app's display list into a separate canvas so that pixels can be read. The
  // static_cast is unchecked and relies on the scenario running on the headless platform.
  engine::SoftwareCanvas canvas(app.engine().area(),
                                static_cast<engine::HeadlessPlatform&>(app.engine().platform()).fonts());
  auto sample = [&] {
    canvas.render(app.engine().display());
    std::vector<std::uint32_t> pixels;
    // Reads a grid around a point 9 units below the centre: 13 columns by 19 rows, 10 units apart,
    // 247 pixels in all. Each position is converted from content units to screen pixels first.
    engine::Point centre{app.geometry.halfW, app.geometry.halfH + 9};
    for (int dx = -60; dx <= 60; dx += 10)
      for (int dy = -90; dy <= 90; dy += 10)
        pixels.push_back(canvas.pixel(static_cast<int>(app.engine().area().toScreenX(centre.x + dx)),
                                      static_cast<int>(app.engine().area().toScreenY(centre.y + dy))));
    return pixels;
  };
  auto first = sample();
  scenario.waitMs(700);
  auto second = sample();
  EXPECT_NE(first, second) << "the video plays";

  scenario.waitMs(7000);
  std::vector<std::string> phases;
  for (const auto& record : app.engine().videos().history()) phases.push_back(record.event.phase);
  // The whole history is compared, so playing again must not report a second "ready".
  EXPECT_EQ(phases, (std::vector<std::string>{"ready", "ended"}));
  EXPECT_TRUE(video->isPlaying()) << "it plays again after its end";
}

// --- The promotion button ---------------------------------------------------------------------

TEST(PromoButtonTest, TheChosenOptionSlidesInWithTheTitleAndItsLinkOpensThroughTheGate) {
  TempDir documents;
  // A stored count of 3 makes this launch 4, which belongs to neither offer's schedule, so the
  // title and its button stand uncovered.
  writeRecord(
      documents.path(),
      R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":true,"showRateUpfront":true})");
  flindle::Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(kLaunchSettledMs);
  flindle::App& app = scenario.app();
  ASSERT_EQ(app.currentState(), "title");
  const flindle::PromoButton& button = app.promoButton();
  ASSERT_TRUE(button.promo());
  EXPECT_EQ(button.promo()->alpha, 1);
  EXPECT_FLOAT_EQ(button.promo()->y, 40);
  EXPECT_FLOAT_EQ(button.promo()->x, 70);
  // Either option may be chosen, so the test accepts both and then holds the app to the one it
  // found.
  const std::set<std::string> links = {"https://play.google.com/store/apps/details?id=roz.adivudovevar.shapesandsizes",
                                       "https://play.google.com/store/apps/details?id=roz.adivudovevar.colourparade"};
  EXPECT_TRUE(links.count(button.promoLink())) << button.promoLink();
  // A copy, so that the comparison after updatePromo() would notice a different choice.
  const std::string chosen = button.promoLink();

  std::string error;
  ASSERT_TRUE(scenario.tap("promo", error)) << error;
  passGate(scenario);
  EXPECT_EQ(scenario.urls(), (std::vector<std::string>{chosen})) << "the option's own link, as it is";
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_TRUE(app.director.inputOpen());

  ASSERT_TRUE(scenario.tap("play", error)) << error;
  scenario.waitMs(800);
  EXPECT_EQ(button.promo()->alpha, 0);
  EXPECT_FLOAT_EQ(button.promo()->y, flindle::PromoButton::kHiddenY);
  app.promoButton().updatePromo();
  EXPECT_EQ(button.promoLink(), chosen) << "chosen once per launch";
}

TEST(PromoButtonTest, AJavascriptPromotionLinkIsNotOpenedAfterTheGate) {
  TempDir documents;
  writeRecord(
      documents.path(),
      R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":true,"showRateUpfront":true})");
  // The stored promotion document, as a server sent it: every option links to a script.
  std::ifstream shippedFile(std::string(FLINDLE_RESOURCE_DIR) + "/promokitDefaults.txt");
  // With exceptions turned off, a missing or broken file gives a value that is not an object, and
  // the next line ends the test with a plain failure.
  engine::Json document = engine::Json::parse(shippedFile, nullptr, false);
  ASSERT_TRUE(document.is_object());
  // Every option is changed, so the button carries the script link whichever one it picks.
  for (auto& option : document["Google Play"]["mainmenuPromo"]) option["promoURL"] = "javascript:alert(1)";
  std::ofstream(documents.path() + "/promokitSettings.txt") << document.dump();

  flindle::Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(kLaunchSettledMs);
  flindle::App& app = scenario.app();
  ASSERT_EQ(app.currentState(), "title");
  // Shows that the script link did reach the button, so the refusal checked below happens when the
  // link is to be opened and not when the document is read.
  ASSERT_EQ(app.promoButton().promoLink(), "javascript:alert(1)");
  std::vector<std::string> notes;
  // Set after start-up, so the single expected note can only come from the steps that follow.
  app.engine().diagnostics().setLogHandler([&](const std::string& line) { notes.push_back(line); });
  std::string error;
  ASSERT_TRUE(scenario.tap("promo", error)) << error;
  passGate(scenario);
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(scenario.urls().empty()) << scenario.urls().front();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("javascript:alert(1)"), std::string::npos) << notes[0];
  EXPECT_EQ(app.currentState(), "title");
}

// Each edition isolates one reason: Google Play would have a button but the switch is off, while
// Samsung has the switch on and still gets none. Only for Samsung is the button object itself
// required to be absent.
TEST(PromoButtonTest, TheParentsSwitchKeepsItAwayAndSamsungHasNone) {
  for (const char* edition : {"Google Play", "Samsung"}) {
    SCOPED_TRACE(edition);
    TempDir documents;
    bool samsung = std::string(edition) == "Samsung";
    writeRecord(documents.path(),
                std::string(R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":)") +
                    (samsung ? "true" : "false") + R"(,"appOpenNum":3,"showPopupAt":0,"showRateUpfront":true})");
    flindle::Scenario scenario(appSetup(documents.path(), edition));
    scenario.waitMs(kLaunchSettledMs);
    ASSERT_EQ(scenario.app().currentState(), "title");
    EXPECT_FALSE(scenario.findTouchable("promo"));
    if (samsung) {
      EXPECT_FALSE(scenario.app().promoButton().promo());
    }
  }
}

// --- Store links --------------------------------------------------------------------------------

TEST(StoreLinkTest, TheDevicesCountryPicksTheSuffixOfTheEditionsRecord) {
  struct Case {
    const char* edition;
    const char* country;
    const char* suffix;
  };
  // The same address goes through each row: iTunes in DE gives "...?id=7&at=11l3Kw&ct=flindle-eu",
  // while an empty suffix must leave it unchanged. The suffixes begin with "&" because the address
  // already has a query.
  const Case cases[] = {{"iTunes", "DE", "&at=11l3Kw&ct=flindle-eu"},
                        {"iTunes", "US", "&at=1000lNpq&ct=flindle"},
                        {"Google Play", "DE", ""},
                        {"Google Play", "US", ""},
                        {"Samsung", "DE", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.country);
    TempDir documents;
    flindle::ScenarioSetup setup = appSetup(documents.path(), c.edition);
    setup.device.country = c.country;
    flindle::Scenario scenario(setup);
    scenario.waitMs(2500);  // the affiliate record is chosen at the end of start-up
    flindle::openAppStoreURL(scenario.app(), "https://store.example/app?id=7");
    EXPECT_EQ(scenario.urls(), (std::vector<std::string>{std::string("https://store.example/app?id=7") + c.suffix}));
  }
}

}  // namespace

// --- The rating prompt at launch ----------------------------------------------------------------

TEST(RatingPromptTest, ADuePromptShowsItsMessageAndTwoButtonsOverTheFadingLogo) {
  TempDir documents;
  writeRecord(
      documents.path(),
      R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":4,"showPopupAt":5})");
  flindle::Scenario scenario(appSetup(documents.path(), "iTunes"));
  scenario.waitMs(1150);  // start-up has just counted the launch with the shipped frequency 0
  flindle::App& app = scenario.app();
  ASSERT_TRUE(scenario.alerts().empty());
  // A copy, so the frequency of 5 applies to this one call and the app's own settings keep theirs.
  flindle::AlertLinkValues values = app.buildSettings.alertLinkValues;
  values.frequency = 5;
  // Start-up has already counted this launch, so the count goes back to 4 and launch() can count
  // it again, this time with a frequency that makes the prompt due at 5.
  app.savedData.setNumber("appOpenNum", 4);
  app.alertLink().launch(true, values, app.version.rateURL);
  ASSERT_TRUE(app.engine().alerts().isShowing());
  scenario.waitMs(300);
  ASSERT_EQ(scenario.alerts().size(), 1u);
  EXPECT_EQ(scenario.alerts()[0].title, "");
  EXPECT_EQ(scenario.alerts()[0].buttons, (std::vector<std::string>{"No, thanks", "Sure, I'll rate"}));
  EXPECT_TRUE(app.engine().alerts().isShowing()) << "it stays while the app runs on beneath";
  EXPECT_GT(app.startup().logo()->alpha, 0) << "the logo is still fading beneath";

  // Set this variable to keep the picture for viewing. Without it the screenshot goes to a
  // temporary folder and only its success is checked.
  const char* dir = std::getenv("FLINDLE_SHOT_DIR");
  TempDir shots;
  std::string error;
  EXPECT_TRUE(scenario.screenshot(std::string(dir ? dir : shots.path().c_str()) + "/rating-prompt.png", error))
      << error;

  std::string answerError;
  ASSERT_TRUE(scenario.answerAlert(2, answerError)) << answerError;
  EXPECT_TRUE(app.savedData.isOn("rateInlineTouched"));
  EXPECT_EQ(scenario.urls(), (std::vector<std::string>{app.version.rateURL + "&at=1000lNpq&ct=flindle"}))
      << "the store page with the edition's default suffix for a device in the US";
}

namespace {

// WCAG contrast of two colours, each 0–1 per channel.
double contrast(const picture_contrast::Rgba& a, const picture_contrast::Rgba& b) {
  // Undoes each channel's gamma curve, which is linear near black, and then weighs the channels by
  // how bright the eye finds them, green most of all.
  auto luminance = [](const picture_contrast::Rgba& c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  // The lighter colour always goes on top, so the order of the arguments does not matter. The
  // result runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
  double l1 = luminance(a), l2 = luminance(b);
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Where a picture really draws (its opaque pixels), in content units where it stands.
engine::Bounds drawnPart(const picture_contrast::Picture& picture, const engine::Bounds& placed) {
  // Grows to take in the centre of each pixel that is more than half opaque, leaving out
  // transparent borders and soft shadows. For a picture 100 pixels wide placed 50 units wide,
  // pixel 0 counts at 0.25 units from the left edge. With no opaque pixel it stays as constructed.
  engine::Bounds drawn;
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x)
      if (picture.at(x, y).a > 0.5f)
        drawn.include(engine::Point{placed.xMin + (x + 0.5f) * placed.width() / picture.w,
                                    placed.yMin + (y + 0.5f) * placed.height() / picture.h});
  return drawn;
}

// The margin applies to all four sides. At 0 the inner box may touch the outer one's edges.
bool within(const engine::Bounds& inner, const engine::Bounds& outer, float margin) {
  return inner.xMin >= outer.xMin + margin && inner.xMax <= outer.xMax - margin && inner.yMin >= outer.yMin + margin &&
         inner.yMax <= outer.yMax - margin;
}

// One clear side is enough, and boxes that only share an edge count as apart.
bool apart(const engine::Bounds& a, const engine::Bounds& b) {
  return a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
}

TEST(RateUpfrontLookTest, TheMessageStaysInsideTheWindowsMarginsAndReadsOnItsPane) {
  // Covers 4:3, 3:2, 16:9 and a still wider screen, with the first size repeated at double
  // resolution, so both the layout and the picture scale vary.
  for (auto [width, height] : {std::pair{1024, 768}, std::pair{960, 640}, std::pair{1920, 1080}, std::pair{2436, 1125},
                               std::pair{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TempDir documents;
    writeRecord(documents.path(),
                R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":4,)"
                R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":true})");
    flindle::ScenarioSetup setup = appSetup(documents.path(), "Google Play", width, height);
    flindle::Scenario scenario(setup);
    // The stored count of 4 makes this the fifth launch, so the rating offer opens by itself. The
    // extra 1200 ms lets it finish arriving before anything is measured.
    scenario.waitMs(kLaunchSettledMs + 1200);
    ASSERT_EQ(scenario.app().currentState(), "RateMenu");
    const flindle::RateUpfrontScreen& rate = scenario.app().rateUpfrontScreen();
    picture_contrast::Picture pane;
    ASSERT_TRUE(picture_contrast::load(rate.rateButton->filePath(), pane)) << rate.rateButton->filePath();
    // Measures the pane by its visible pixels and not by its placed box, since a transparent
    // border would make the margin look larger than it is.
    const engine::Bounds window = drawnPart(pane, rate.rateButton->contentBounds());
    const engine::Bounds message = rate.rateTopText->contentBounds();
    // The frame is 10 units thick; the words keep at least as much again from it.
    EXPECT_TRUE(within(message, window, 20))
        << "message " << message.xMin << ".." << message.xMax << " x " << message.yMin << ".." << message.yMax;
    EXPECT_TRUE(apart(message, rate.rateButtonTwo->contentBounds())) << "the message runs onto the button";
    EXPECT_TRUE(within(rate.rateBottomText->contentBounds(), rate.rateButtonTwo->contentBounds(), 0));

    const engine::Color tint = rate.rateButton->tint;
    // Samples the pane on its middle column, a third of the way down, and multiplies in the
    // button's tint, because the file's own colour is not yet what the screen shows.
    picture_contrast::Rgba under = pane.at(pane.w / 2, pane.h / 3);
    under = {under.r * tint.r, under.g * tint.g, under.b * tint.b, under.a};
    const engine::Color words = rate.rateTopText->tint;
    // For white words, 7.0 allows the pane a luminance of at most 0.1, since 1.05 / 0.15 = 7.
    EXPECT_GE(contrast(under, {words.r, words.g, words.b, 1}), 7.0) << "the message is hard to read on its pane";
  }
}

}  // namespace
