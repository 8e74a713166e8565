/*
 * Checks what a press on a menu button or key does: the state it leads to, the options it records,
 * the sounds it plays and whether the platform is told it was handled. Most tests walk a settled
 * title screen through taps, then look at the state and the audio log from a mark onwards; a few
 * hand made-up events straight to the dispatcher. A press changes the state at once but closes
 * input until the screens have moved, so a test has to wait for them to settle before the next
 * press can count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/upfront_areas.h"
#include "app/parents/parental_gate.h"
#include "app/root/app.h"
#include "engine/input/event.h"
#include "tests/app/menu_support.h"

namespace {

using flindle::ButtonEvent;
using flindle::Scenario;
using menu_testing::playsSince;
using menu_testing::tapPath;
using testing_support::appSetup;
using testing_support::TempDir;

// Played sounds are compared as clip@channel, so a right clip on the wrong channel fails too.
const std::string kClick = "Audio/click.mp3@29";

// One row of the menu's route table. The plays must match exactly, so an extra sound fails as much
// as a missing one.
struct Route {
  std::vector<std::string> before;  // taps that reach the screen
  std::string tap;
  std::string state;               // afterwards
  std::vector<std::string> plays;  // in order
};

TEST(MenuDispatcherTest, EveryTouchRowLeadsToItsStateWithItsVoiceThenTheClick) {
  const std::vector<std::string> numbers = {"play", "colors"}, pictures = {"play", "shapes"};
  auto with = [](std::vector<std::string> path, std::initializer_list<std::string> more) {
    path.insert(path.end(), more);
    return path;
  };
  // Two back routes are less obvious: picture games have no range step, so back from their mode
  // screen leads to match, and back from a running game leads to select rather than to the mode
  // screen.
  const Route routes[] = {
      {{}, "play", "select", {kClick}},
      {{"play"}, "colors", "match", {"Audio/numbers.mp3@7", kClick}},
      {{"play"}, "shapes", "match", {"Audio/pictures.mp3@7", kClick}},
      {numbers, "numChosen", "range", {"Audio/numbers.mp3@12", kClick}},
      {numbers, "numGroupChosen", "range", {"Audio/numbersAndGroups.mp3@12", kClick}},
      {numbers, "groupsChosen", "range", {"Audio/groups.mp3@12", kClick}},
      {pictures, "picturesChosen", "mode", {"Audio/pictures.mp3@12", kClick}},
      {pictures, "colorsChosen", "mode", {"Audio/colors.mp3@12", kClick}},
      {with(numbers, {"numChosen"}), "upToThree", "mode", {"Audio/rangeButton1.mp3@12", kClick}},
      {with(numbers, {"numChosen"}), "upToFive", "mode", {"Audio/rangeButton2.mp3@12", kClick}},
      {with(numbers, {"numChosen"}), "upToTen", "mode", {"Audio/rangeButton3.mp3@12", kClick}},
      {with(pictures, {"colorsChosen"}), "showMeChosen", "game", {"Audio/showMe.mp3@16", kClick}},
      {with(pictures, {"colorsChosen"}), "traditionalChosen", "game", {"Audio/flipIt3.mp3@16", kClick}},
      {{"play"}, "back", "title", {kClick}},
      {numbers, "back", "select", {"Audio/whatDoYouWantToPlay.mp3@18", kClick}},
      {with(numbers, {"numChosen"}), "back", "match", {kClick}},
      {with(numbers, {"numChosen", "upToFive"}), "back", "range", {kClick}},
      {with(pictures, {"picturesChosen"}), "back", "match", {kClick}},
      {with(pictures, {"picturesChosen", "showMeChosen"}), "back", "select", {kClick}},
  };
  for (const Route& route : routes) {
    std::string path;
    for (const auto& step : route.before) path += step + " ";
    SCOPED_TRACE(path + "| " + route.tap);
    // A new title for each route, so no choice or sound of an earlier route can affect it.
    menu_testing::SettledTitle settled;
    Scenario& scenario = settled.scenario;
    tapPath(scenario, route.before);
    // A failed assertion inside tapPath() only ends that helper; without this check the test would
    // go on from the wrong screen.
    if (HasFatalFailure()) return;
    // Marked after the path, so only the sounds of the tap under test are compared.
    size_t from = scenario.audio().size();
    std::string error;
    ASSERT_TRUE(scenario.tap(route.tap, error)) << error;
    EXPECT_EQ(scenario.app().currentState(), route.state) << "the state is set by the press itself";
    EXPECT_FALSE(scenario.app().director.inputOpen()) << "input closes while the screens move";
    EXPECT_EQ(playsSince(scenario, from), route.plays);
    // Checked a second time after the move, because the transition's end must not alter the state
    // the press has set.
    scenario.waitMs(menu_testing::kSettleMs);
    EXPECT_EQ(scenario.app().currentState(), route.state);
  }
}

TEST(MenuDispatcherTest, ChoicesAreRecordedAndTheModeChoiceSilencesTheMenuMusic) {
  menu_testing::SettledTitle settled;
  Scenario& scenario = settled.scenario;
  tapPath(scenario, {"play", "colors", "numGroupChosen", "upToFive"});
  // A reference to the live options, so the mode chosen further down is seen through it without
  // fetching them again.
  const flindle::GameOptions& options = scenario.app().game().options();
  EXPECT_EQ(options.family, flindle::GameFamily::Numbers);
  EXPECT_STREQ(options.game->name, "numbers & groups");
  EXPECT_EQ(options.range, 5);
  size_t from = scenario.audio().size();
  menu_testing::tapAndSettle(scenario, "traditionalChosen");
  EXPECT_EQ(options.mode, flindle::PlayMode::Traditional);
  bool faded = false;
  // The fade may sit anywhere among the entries since the mark. It has to be on channel 1, the
  // menu music, and last 1000 ms.
  for (size_t i = from; i < scenario.audio().size(); ++i)
    faded = faded ||
            (scenario.audio()[i].op == "fade" && scenario.audio()[i].channel == 1 && scenario.audio()[i].ms == 1000);
  EXPECT_TRUE(faded);
}

TEST(MenuDispatcherTest, OnlyABeganTouchOrAKeyGoingDownCountsAndOnlyWhileInputIsOpen) {
  menu_testing::SettledTitle settled;
  Scenario& scenario = settled.scenario;
  flindle::ButtonDispatcher& dispatcher = scenario.app().buttonDispatcher();
  auto touch = [](const std::string& phase) {
    ButtonEvent event;
    event.phase = phase;
    event.name = "play";
    return event;
  };
  struct Case {
    ButtonEvent event;
    bool press;
  };
  // The same key can differ by phase: a raw menu key going down is no press, while menu with the
  // remote's phase began is one.
  const Case cases[] = {
      {touch("began"), true},
      {touch("moved"), false},
      {touch("ended"), false},
      {touch("cancelled"), false},
      {menu_testing::key("buttonA"), true},
      {menu_testing::key("back"), true},
      {menu_testing::key("menu"), false},
      {menu_testing::key("buttonA", "up"), false},
      {menu_testing::key("menu", "began"), true},  // a remote key, normalised
      {menu_testing::key("select", "ended"), false},
  };
  ASSERT_TRUE(scenario.app().director.inputOpen());
  for (const Case& c : cases) {
    EXPECT_EQ(dispatcher.isPress(c.event), c.press) << c.event.phase << " " << c.event.keyName.value_or(c.event.name);
  }
  // With input closed even the four events accepted above must be refused.
  scenario.app().director.closeInput();
  for (const Case& c : cases) EXPECT_FALSE(dispatcher.isPress(c.event));
}

// The steps form one walk through a single app: each begins on the screen where the one before
// ended, so their order cannot be changed freely.
TEST(MenuDispatcherTest, ASecondTapDuringAnyTransitionDoesNothing) {
  struct Step {
    std::string tap, other;  // the choice, and another button of the same screen
    std::string state;
  };
  const Step steps[] = {{"play", "play", "select"},
                        {"colors", "shapes", "match"},
                        {"numChosen", "groupsChosen", "range"},
                        {"upToThree", "upToTen", "mode"},
                        {"back", "upToFive", "range"},
                        {"back", "numGroupChosen", "match"},
                        {"numChosen", "numChosen", "range"},
                        {"upToThree", "upToThree", "mode"},
                        {"traditionalChosen", "showMeChosen", "game"},
                        {"back", "back", "select"},
                        {"back", "shapes", "title"}};
  menu_testing::SettledTitle settled;
  Scenario& scenario = settled.scenario;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tap + " then " + step.other);
    std::string error;
    auto object = scenario.findTouchable(step.tap);
    ASSERT_TRUE(object);
    // Taken before the tap, because the button slides away or is hidden afterwards and the repeat
    // touches must land on the original spot.
    engine::Point at = object->contentCenter();
    ASSERT_TRUE(scenario.tap(step.tap, error)) << error;
    // Marked after the first tap, so its own voice and click are left out and only sounds from
    // later touches or the move remain.
    size_t from = scenario.audio().size();
    // Again at once and at several moments of the move, on the same spot and on the other button.
    for (double ms : {0.0, 100.0, 200.0, 250.0}) {  // 550 ms in all: every move takes at least 700
      scenario.waitMs(ms);
      scenario.touch(at.x, at.y, engine::TouchPhase::Began);
      scenario.touch(at.x, at.y, engine::TouchPhase::Ended);
      scenario.tap(step.other, error);  // it may be hidden already
    }
    // The select screen's question is the one sound allowed, as it belongs to arriving there and
    // not to a press.
    for (const std::string& play : playsSince(scenario, from))
      EXPECT_TRUE(play == "Audio/whatDoYouWantToPlay.mp3@18") << play << ": no click or voice of a second press";
    scenario.waitMs(menu_testing::kSettleMs);
    EXPECT_EQ(scenario.app().currentState(), step.state);
    const flindle::GameOptions& options = scenario.app().game().options();
    // The other button would have recorded something else, so this shows the first choice stood.
    // For upToThree followed by upToTen the range must stay 3, not become 10.
    if (step.tap == "colors") {
      EXPECT_EQ(options.family, flindle::GameFamily::Numbers);
    } else if (step.tap == "numChosen") {
      EXPECT_STREQ(options.game->name, "numbers");
    } else if (step.tap == "upToThree") {
      EXPECT_EQ(options.range, 3);
    } else if (step.tap == "traditionalChosen") {
      EXPECT_EQ(options.mode, flindle::PlayMode::Traditional);
    }
  }
}

// Whether a key acts and whether it is reported as handled are separate results: buttonA can start
// play and still return false, which leaves the key to the platform as well.
TEST(MenuDispatcherTest, KeysFollowTheEditionsKeyPaths) {
  struct Case {
    const char* edition;
    const char* model;
    const char* keyName;
    bool plays;    // the key on the settled title starts play
    bool handled;  // what the platform is told about it
  };
  const Case cases[] = {
      {"Amazon", "KFMAWI", "back", true, true},          {"Amazon", "KFMAWI", "buttonB", true, true},
      {"Amazon", "KFMAWI", "buttonA", true, false},      {"Amazon", "KFMAWI", "menu", false, false},
      {"Ouya", "OUYA Console", "buttonA", true, false},  {"Ouya", "OUYA Console", "back", true, false},
      {"Google Play", "Pixel", "buttonA", false, false}, {"iTunes", "iPad", "back", false, false},
      {"Samsung", "SM-X700", "buttonA", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.keyName);
    TempDir documents;
    auto setup = menu_testing::plainTitleSetup(documents, c.edition);
    // The device model is set along with the edition, before the app is built.
    setup.device.model = c.model;
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    EXPECT_EQ(scenario.key(c.keyName, 0, "down"), c.handled);
    // The key is released before the state is read, so the check also shows that going up does not
    // undo or repeat the press.
    scenario.key(c.keyName, 0, "up");
    EXPECT_EQ(scenario.app().currentState(), c.plays ? "select" : "title");
  }
}

TEST(MenuDispatcherTest, TheAmazonTabletBackKeyStepsBackElsewhereAndIsAlwaysHandled) {
  TempDir documents;
  auto setup = menu_testing::plainTitleSetup(documents, "Amazon");
  setup.device.model = "KFMAWI";
  Scenario scenario(setup);
  scenario.waitMs(menu_testing::kTitleReadyMs);
  tapPath(scenario, {"play", "colors", "numChosen"});
  ASSERT_EQ(scenario.app().currentState(), "range");
  EXPECT_TRUE(scenario.key("back", 0, "down"));
  EXPECT_EQ(scenario.app().currentState(), "match");
  // Sent while the screens are still moving. It must not step back a second time, but it still has
  // to report handled, or the platform would act on the key itself.
  EXPECT_TRUE(scenario.key("back", 0, "down")) << "handled even while input is closed";
  EXPECT_EQ(scenario.app().currentState(), "match");
  // Input has to open again before the touch on back can count.
  scenario.waitMs(menu_testing::kSettleMs);
  std::string error;
  auto back = scenario.findTouchable("back");
  ASSERT_TRUE(back);
  engine::Point at = back->contentCenter();
  EXPECT_TRUE(scenario.touch(at.x, at.y, engine::TouchPhase::Began)) << "a touch on back is handled too";
  EXPECT_EQ(scenario.app().currentState(), "select");
}

// Walks a remote-driven device from the title to the range screen and one step back. Choices are
// made by the cursor, whose starting button differs from screen to screen.
TEST(MenuDispatcherTest, ATvBoxTakesRemoteKeysAndTheCursorChoosesOnSelect) {
  TempDir documents;
  auto setup = menu_testing::plainTitleSetup(documents, "Amazon FTV");
  setup.device.model = "AFTMM";
  Scenario scenario(setup);
  scenario.waitMs(menu_testing::kTitleReadyMs);
  flindle::App& app = scenario.app();
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "play");
  EXPECT_FALSE(scenario.findTouchable("openParentsMenu")) << "no parents button on a remote-driven device";
  // Sends the remote's own event type, not a raw key. Its phase is began unless a test passes
  // another, so a plain call is a press.
  auto remote = [&](const char* keyName, const char* phase = "began") {
    engine::Event event{"onFTVKey", {{"keyName", keyName}, {"phase", phase}}};
    return app.engine().events().dispatch(event);
  };
  EXPECT_FALSE(scenario.key("buttonA", 0, "down")) << "raw keys do not reach the dispatcher on a TV box";
  EXPECT_EQ(app.currentState(), "title");
  remote("menu");
  EXPECT_EQ(app.currentState(), "select") << "every mapped key plays on the title, menu included";
  // Needed between presses: input stays closed during the move and the next remote key would be
  // dropped.
  scenario.waitMs(menu_testing::kSettleMs);
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "colors");
  // Letting go of select must not choose; only the began that follows moves on.
  remote("select", "ended");
  EXPECT_EQ(app.currentState(), "select");
  remote("select");
  EXPECT_EQ(app.currentState(), "match");
  EXPECT_EQ(app.game().options().family, flindle::GameFamily::Numbers);
  scenario.waitMs(menu_testing::kSettleMs);
  // The cursor starts on groups here, so the buttonA press below records that game and not the
  // first one in the list.
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "groupsChosen");
  remote("buttonA");
  EXPECT_EQ(app.currentState(), "range");
  EXPECT_STREQ(app.game().options().game->name, "groups");
  scenario.waitMs(menu_testing::kSettleMs);
  // The cursor has its own name for this choice; the touch button on the same screen is called
  // upToThree.
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "threeChosen");
  // Back ignores the cursor: it returns to match instead of choosing the range under it.
  remote("back");
  EXPECT_EQ(app.currentState(), "match");
}

TEST(MenuDispatcherTest, SoundsOffSilencesEveryVoiceAndClickButThePathsStayTheSame) {
  TempDir documents;
  // Voice and music stay on in this record, so the silence below is due to enableSounds alone.
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":false,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false})";
  Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(menu_testing::kTitleReadyMs);
  size_t from = scenario.audio().size();
  // The path goes out to the mode screen and back: select, match, mode, then match, select and
  // title. Picture games skip the range screen, hence three backs.
  tapPath(scenario, {"play", "shapes", "picturesChosen", "back", "back", "back"});
  EXPECT_EQ(scenario.app().currentState(), "title");
  EXPECT_TRUE(playsSince(scenario, from).empty());
}

TEST(MenuDispatcherTest, UpfrontWindowAndExitAreasAreApartAndCoverTheRatingWindowsEdges) {
  // The middle of the screen. The cases are written as distances from it, since both area checks
  // work relative to these halves.
  const float halfW = 256, halfH = 192;
  struct Case {
    float x, y;
    bool window, exit;
  };
  // Pairs of close points pin the edges down. On the left, 171 from the middle is in both areas
  // and 169 in the window alone, so the exit area begins between them. Below, 142 is in both and
  // 146 in the exit alone, so the window area ends between those.
  const Case cases[] = {
      {halfW, halfH, true, false},              // the window's middle
      {halfW + 120, halfH, false, false},       // mid height between +110 and +140: neither
      {halfW + 150, halfH, false, true},        // right margin, still on the 344-wide window
      {halfW + 165, halfH - 150, false, true},  // the red close mark at the top-right corner
      {halfW + 90, halfH - 80, false, false},   // beside the body, above the lower-right part
      {halfW + 90, halfH - 50, true, false},
      {halfW, halfH + 142, true, true},  // the band along the window's bottom lies in both
      {halfW + 120, halfH + 142, false, true},
      {halfW, halfH + 146, false, true},
      {halfW - 171, halfH, true, true},  // and so does the window's left margin
      {halfW - 169, halfH, true, false},
      {halfW, halfH - 151, false, true},
      {halfW, halfH - 120, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flindle::inUpfrontWindowArea(c.x, c.y, halfW, halfH), c.window) << c.x << "," << c.y;
    EXPECT_EQ(flindle::inUpfrontExitArea(c.x, c.y, halfW, halfH), c.exit) << c.x << "," << c.y;
  }
}

// Events are built by hand so that name, id and position can be combined freely, including
// combinations a real touch would not produce.
TEST(MenuDispatcherTest, UpfrontRowsActOnlyInTheirAreaWhileTheGateIsHidden) {
  menu_testing::SettledTitle settled;
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  flindle::ButtonDispatcher& dispatcher = app.buttonDispatcher();
  auto touch = [](const char* name, int id, float x, float y) {
    ButtonEvent event;
    event.phase = "began";
    event.name = name;
    event.id = id;
    event.position = engine::Point{x, y};
    return event;
  };
  // The offer is shown directly, without the launch steps that would normally lead to it, so input
  // is opened by hand too.
  app.director.show(flindle::Screen::RateMenu);
  app.director.openInput();
  size_t from = scenario.audio().size();
  // The first touch names the surround but lies at the window's middle; the second names the
  // window but lies 124 to its right, in the gap between the areas.
  dispatcher.buttonTouched(touch("rateExit", 0, 256, 192));
  dispatcher.buttonTouched(touch("rateApp", flindle::kWindowId, 380, 192));
  EXPECT_EQ(app.currentState(), "RateMenu") << "outside both areas nothing happens";
  EXPECT_TRUE(playsSince(scenario, from).empty());
  // buttonB is the offer's own key: it leaves as the surround does, with the offer's click alone.
  dispatcher.buttonTouched(menu_testing::key("buttonB"));
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{"Audio/click.mp3@8"});
  // The key press above left for the title, so the offer is put back and input opened again for
  // the next part.
  app.director.show(flindle::Screen::RateMenu);
  app.director.openInput();
  from = scenario.audio().size();

  // Half visible is enough to count as showing, so the offers stay blocked while the gate fades as
  // well.
  app.parentalGate().group()->alpha = 0.5f;
  // Both touches lie well inside their own areas and would act otherwise, so the gate is what
  // stops them.
  dispatcher.buttonTouched(touch("rateApp", flindle::kWindowId, 256, 192));
  dispatcher.buttonTouched(touch("rateExit", 0, 500, 192));
  EXPECT_EQ(app.currentState(), "RateMenu") << "nothing acts while the gate shows";
  app.parentalGate().group()->alpha = 0;

  // One touch in the shared band: the window takes it and the surround beneath lets it go.
  dispatcher.buttonTouched(touch("rateApp", flindle::kWindowId, 256, 192 + 142));
  dispatcher.buttonTouched(touch("rateExit", 0, 256, 192 + 142));
  EXPECT_EQ(app.currentState(), "parentalGate");
  EXPECT_EQ(app.parentalGate().destination(), flindle::GateDestination::RateApp);
  EXPECT_EQ(app.director.previousName(), "RateMenu");
  EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{"Audio/click.mp3@8"});

  app.director.show(flindle::Screen::PromoMenu);
  from = scenario.audio().size();
  // The spot is inside the window area; the id of 0 is what makes this touch fail.
  dispatcher.buttonTouched(touch("promoApp", 0, 256, 192));
  EXPECT_EQ(app.currentState(), "PromoMenu") << "the promotion row needs the window's id";
  dispatcher.buttonTouched(touch("promoExit", 0, 500, 192));
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_FALSE(app.director.inputOpen());
  EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{"Audio/click.mp3@8"});
}

TEST(MenuDispatcherTest, TheParentsLinesAndButtonOpenThroughTheGateOrDirectly) {
  menu_testing::SettledTitle settled;
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  size_t from = scenario.audio().size();
  std::string error;
  // The real button is tapped here, and it opens the gate with the parents menu as its destination
  // rather than the menu itself.
  ASSERT_TRUE(scenario.tap("openParentsMenu", error)) << error;
  EXPECT_EQ(app.currentState(), "parentalGate");
  EXPECT_EQ(app.parentalGate().destination(), flindle::GateDestination::ParentsMenu);
  EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{kClick});

  // The rate line is the parents menu's.
  app.director.show(flindle::Screen::ParentsMenu);
  // Unlike the upfront offer, this line is sent with no id or position set: the screen it is
  // pressed on decides which action it gets.
  ButtonEvent rate;
  rate.phase = "began";
  rate.name = "rateApp";
  app.director.openInput();
  app.buttonDispatcher().buttonTouched(rate);
  // The two checks belong together: the value must be off, and it must have been stored as off
  // rather than be missing from the record.
  EXPECT_FALSE(app.savedData.isOn("showRateUpfront"));
  EXPECT_TRUE(app.savedData.has("showRateUpfront")) << "the rating offer is stopped for later launches";
}

}  // namespace
