/*
 * Runs the app through scripted scenarios and checks the parents menu from outside: where its
 * elements stand, which links an edition offers, and what its switches do to the saved record, the
 * music and the clicks. A test builds its setup on a temporary documents folder, lets the title
 * get ready and then goes through the gate with openParentsMenu. Changes are judged both in the
 * running app's savedData and in a second copy read back from disk. Sounds are judged from the
 * scenario's growing audio log, by noting its length before an action and looking only at what
 * came after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/menus/title_screen.h"
#include "app/parents/parental_gate.h"
#include "app/parents/parents_menu.h"
#include "app/promo/promo_kit.h"
#include "app/root/app.h"
#include "app/root/startup.h"
#include "engine/display/text.h"
#include "tests/app/parents_support.h"
#include "tests/resources/picture_on_face.h"

namespace {

using flindle::Scenario;
using menu_testing::playsSince;
using parents_testing::openParentsMenu;
using testing_support::appSetup;
using testing_support::TempDir;

// The form in which playsSince lists a sound: the file, then the channel it played on, here 29.
const std::string kClick = "Audio/click.mp3@29";

// Loads a separate SavedData from the same documents folder, so the answer comes from the written
// file and not from the running app's memory.
flindle::SavedData savedOnDisk(const TempDir& documents) {
  flindle::SavedData saved(engine::Documents(documents.path()), engine::Resources(FLINDLE_RESOURCE_DIR));
  saved.load();
  return saved;
}

// A failed tap is recorded here with the scenario's own error text, but the test goes on. Callers
// wrap the result in ASSERT_TRUE to stop when later checks depend on the tap.
bool tap(Scenario& scenario, const std::string& name) {
  std::string error;
  bool ok = scenario.tap(name, error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

// The rating link is expected on Google Play and iTunes but not on Amazon or Samsung. The bundle
// without promotion loses the privacy link and keeps the rating link.
TEST(ParentsMenuTest, TheElementsStandInPlaceAndTheLinksDependOnTheEdition) {
  struct Case {
    const char* edition;
    const char* bundleID;  // null: the edition's own
    bool rate, privacy;
  };
  const Case cases[] = {
      {"Google Play", nullptr, true, true},
      {"iTunes", nullptr, true, true},
      {"Amazon", nullptr, false, true},
      {"Samsung", nullptr, false, true},
      {"Google Play", flindle::kNoPromotionBundleID, true, false},
  };
  for (const Case& c : cases) {
    // Google Play appears twice in the table, so the suffix tells the two cases apart in a failure
    // report.
    SCOPED_TRACE(std::string(c.edition) + (c.bundleID ? " without promotion" : ""));
    TempDir documents;
    flindle::ScenarioSetup setup = parents_testing::parentsSetup(documents, c.edition);
    // The bundle ID has to be replaced before the Scenario is built from the setup.
    if (c.bundleID) setup.app.bundleID = c.bundleID;
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    flindle::App& app = scenario.app();
    const engine::GroupRef& group = app.parentsMenu().group();
    EXPECT_EQ(group->x, 512 + 200) << "waits off to the right";
    EXPECT_EQ(group->alpha, 0);
    openParentsMenu(scenario);
    // A fatal assertion inside the helper only leaves the helper. Without this check the test
    // would go on examining a menu that never opened.
    if (HasFatalFailure()) return;
    EXPECT_EQ(group->x, 0);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(app.director.inputOpen());
    EXPECT_EQ(app.titleScreen().elements().stripes->alpha, 0) << "a calm panel, not the stripes, behind the menu";
    bool heading = false;
    // The loop below walks references into this tree, so it is kept in a variable that outlives
    // the loop.
    const engine::Json dump = scenario.dump();
    for (const auto& text : dump["texts"]) heading = heading || text["text"] == "For parents";
    EXPECT_TRUE(heading) << "the menu says what it is";
    EXPECT_EQ(app.titleScreen().elements().playLogoButton->alpha, 0);
    EXPECT_FALSE(scenario.findTouchable("openParentsMenu"));
    EXPECT_TRUE(scenario.findTouchable("back"));

    // Expected centres of the three rows, 70 units apart, in the same order as the two name lists
    // below.
    const float switchY[] = {122, 192, 262};
    const char* shown[] = {"musicOn", "soundOn", "promoOn"};  // the shipped defaults switch all three on
    const char* hidden[] = {"musicOff", "soundOff", "promoOff"};
    for (int row = 0; row < 3; ++row) {
      auto on = scenario.findTouchable(shown[row]);
      // Must be fatal, because the position checks below dereference the pointer.
      ASSERT_TRUE(on) << shown[row];
      EXPECT_FALSE(scenario.findTouchable(hidden[row])) << "only the visible image of a pair takes touches";
      EXPECT_FLOAT_EQ(on->contentCenter().x, 190);
      EXPECT_FLOAT_EQ(on->contentCenter().y, switchY[row]);
    }
    // Either link may rightly be null here, so presence is compared with the table instead of
    // asserted, and the loop below skips a missing one.
    auto rate = scenario.findTouchable("rateApp");
    auto privacy = scenario.findTouchable("privacyPolicy");
    EXPECT_EQ(static_cast<bool>(rate), c.rate);
    EXPECT_EQ(static_cast<bool>(privacy), c.privacy);
    // The links stand below the second card's switches, the rating link last.
    auto lowest = scenario.findTouchable("calmMotionOff");
    // Every link is measured against this switch, so the test cannot go on without it. y grows
    // downwards: a link is below when its yMin exceeds the switch's yMax.
    ASSERT_TRUE(lowest);
    for (const auto& link : {rate, privacy}) {
      if (!link) continue;
      EXPECT_GT(link->contentBounds().yMin, lowest->contentBounds().yMax) << link->name;
      // Centred on the second card, whose switches stand 54 right of its middle.
      EXPECT_FLOAT_EQ(link->contentCenter().x, lowest->contentCenter().x - 54) << link->name;
    }
    if (rate && privacy) {
      EXPECT_GT(rate->contentBounds().yMin, privacy->contentBounds().yMax);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();
  }
}

// What a picture really draws (the rows' badges), in content units where it stands.
engine::Bounds drawnPart(const engine::Image& image) {
  picture_contrast::Picture picture;
  EXPECT_TRUE(picture_contrast::load(image.filePath(), picture)) << image.filePath();
  const engine::Bounds placed = image.contentBounds();
  engine::Bounds drawn;
  // Maps each pixel's centre into the placed box, which scales the picture to its size on screen.
  // With a picture 100 pixels wide placed at xMin 10 and 50 units wide, pixel 0 lands at 10.25 and
  // pixel 99 at 59.75. Pixels with an alpha of 0.1 or less are left out, so a faint fringe does
  // not widen the result.
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x)
      if (picture.at(x, y).a > 0.1f)
        drawn.include(engine::Point{placed.xMin + (x + 0.5f) * placed.width() / picture.w,
                                    placed.yMin + (y + 0.5f) * placed.height() / picture.h});
  return drawn;
}

// Shared edges still count as inside.
bool inside(const engine::Bounds& inner, const engine::Bounds& outer) {
  return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin && inner.yMax <= outer.yMax;
}

// A clear separation on one axis is enough, and touching edges count as apart: 0 to 10 and 10 to
// 20 do not overlap.
bool apart(const engine::Bounds& a, const engine::Bounds& b) {
  return a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
}

TEST(ParentsMenuTest, TheRowsStandOnOnePanelThatTheLinksKeepClearOf) {
  // Three screen shapes, with width to height ratios of about 1.33, 1.5 and 2.17.
  for (auto [width, height] : {std::pair{1024, 768}, std::pair{960, 640}, std::pair{2436, 1125}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TempDir documents;
    flindle::ScenarioSetup setup = parents_testing::parentsSetup(documents, "Google Play");
    setup.device = testing_support::deviceWithScreen(width, height);
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    openParentsMenu(scenario);
    if (HasFatalFailure()) return;
    flindle::App& app = scenario.app();
    const auto& children = app.parentsMenu().group()->children();
    // Finds a direct child image by its resource and returns it with its index, which stands for
    // the drawing order: a later child lies over an earlier one. When nothing matches, the image
    // is null and the index equals the number of children.
    auto named = [&](const std::string& resource) {
      for (size_t i = 0; i < children.size(); ++i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(children[i]);
        if (image && image->resourceName() == resource) return std::pair{image, i};
      }
      return std::pair{engine::ImageRef(), children.size()};
    };
    auto [panel, panelIndex] = named("Images/UI/optionsPanel.png");
    auto [badges, badgesIndex] = named("Images/UI/optionsBadges.png");
    ASSERT_TRUE(panel && badges);
    EXPECT_LT(panelIndex, badgesIndex) << "the panel lies under the badges";
    const engine::Bounds card = panel->contentBounds();
    // Measured by visible pixels, since the picture's own box also covers its transparent parts.
    EXPECT_TRUE(inside(drawnPart(*badges), card)) << "every badge stands on the panel";
    const flindle::ParentsMenu& menu = app.parentsMenu();
    // The labels are text lines of their own beside the badges.
    std::map<std::string, engine::Bounds> labels;
    for (const auto& child : children)
      if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) labels[text->text()] = text->contentBounds();
    const std::pair<const char*, const flindle::MenuSwitch*> rows[] = {
        {"Music", &menu.music()}, {"Sound", &menu.sound()}, {"Promotion", &menu.promo()}};
    for (const auto& [label, row] : rows) {
      SCOPED_TRACE(row->field);
      EXPECT_TRUE(inside(row->onButton->contentBounds(), card)) << "the switch stands on the panel";
      EXPECT_TRUE(inside(row->offButton->contentBounds(), card));
      // Must come before labels[label], because operator[] would insert an empty box for a missing
      // label and the checks below would then measure that.
      ASSERT_TRUE(labels.count(label)) << "no label " << label;
      EXPECT_TRUE(inside(labels[label], card)) << "the label stands on the panel";
      EXPECT_TRUE(apart(labels[label], row->onButton->contentBounds())) << "the label runs into its switch";
      // A visible gap (a millimetre on a 6-inch phone), not a hairline.
      EXPECT_GE(row->onButton->contentBounds().xMin - labels[label].xMax, 6) << "the label crowds its switch";
    }
    // This edition offers both links, so a null one is a failure here.
    for (const engine::ImageRef& link : {menu.rateAppButton(), menu.privacyPolicyButton()}) {
      ASSERT_TRUE(link);
      EXPECT_TRUE(apart(link->contentBounds(), card)) << link->name << " overlaps the panel";
    }
    const auto& top = scenario.engine().display().rootRef()->children();
    // Gives an object's place among the root's children, or the number of children when it is not
    // one of them.
    const auto drawnAt = [&](const engine::DisplayObject* object) {
      return std::find_if(top.begin(), top.end(), [&](const auto& child) { return child.get() == object; }) - top.begin();
    };
    // Without this, a back button missing from the root would get the largest possible index and
    // pass the next check wrongly.
    ASSERT_LT(drawnAt(app.chrome.backButton.get()), std::ssize(top))
        << "the back button is drawn on the display's root";
    EXPECT_GT(drawnAt(app.chrome.backButton.get()), drawnAt(app.parentsMenu().group().get()))
        << "the back button is drawn over the menu's veil, not dimmed under it";
  }
}

TEST(ParentsMenuTest, RemoteDrivenDevicesHaveNoParentsArea) {
  for (const char* edition : {"Amazon FTV", "Ouya"}) {
    SCOPED_TRACE(edition);
    TempDir documents;
    Scenario scenario(parents_testing::parentsSetup(documents, edition));
    scenario.waitMs(menu_testing::kTitleReadyMs);
    flindle::App& app = scenario.app();
    EXPECT_EQ(app.parentsMenu().group()->numChildren(), 0u);
    EXPECT_FALSE(scenario.findTouchable("openParentsMenu"));
    // Calls the gate directly, since there is no button to tap: the gate itself has to refuse on
    // these devices.
    app.parentalGate().openParentalGate(flindle::GateDestination::ParentsMenu);
    EXPECT_EQ(app.currentState(), "title") << "the gate never opens there";
  }
}

TEST(ParentsMenuTest, EachSwitchFlipsSavesAndActsAtOnce) {
  struct Case {
    const char* field;
    const char* on;
    const char* off;
  };
  const Case cases[] = {{"enableMusic", "musicOn", "musicOff"},
                        {"enableSounds", "soundOn", "soundOff"},
                        {"enablePromo", "promoOn", "promoOff"}};
  // Each switch gets a fresh folder and app, so no case starts from a record changed by another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TempDir documents;
    Scenario scenario(parents_testing::parentsSetup(documents));
    scenario.waitMs(menu_testing::kTitleReadyMs);
    flindle::App& app = scenario.app();
    openParentsMenu(scenario);
    if (HasFatalFailure()) return;
    const bool music = std::string(c.field) == "enableMusic";
    const bool sound = std::string(c.field) == "enableSounds";

    // Marks the end of the audio log, so that only sounds caused by the tap are compared.
    size_t from = scenario.audio().size();
    // The image shows the present state, so tapping the "on" image switches the setting off.
    ASSERT_TRUE(tap(scenario, c.on));
    EXPECT_FALSE(app.savedData.isOn(c.field));
    EXPECT_FALSE(savedOnDisk(documents).isOn(c.field)) << "written at once";
    EXPECT_TRUE(scenario.findTouchable(c.off));
    EXPECT_FALSE(scenario.findTouchable(c.on));
    EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{kClick})
        << "the click is judged before the change, so switching sound off still clicks";
    if (music) {
      EXPECT_EQ(app.engine().mixer().volume(1), 0);
      EXPECT_TRUE(app.engine().mixer().isPlaying(1)) << "the menu music keeps playing, silenced";
      // Looks for a stop on channel 1 in the log, because isPlaying alone would also hold if the
      // music had been stopped and started again.
      for (size_t i = from; i < scenario.audio().size(); ++i)
        EXPECT_FALSE(scenario.audio()[i].op == "stop" && scenario.audio()[i].channel == 1);
    }

    from = scenario.audio().size();
    scenario.waitMs(500);
    ASSERT_TRUE(tap(scenario, c.off));
    EXPECT_TRUE(app.savedData.isOn(c.field));
    EXPECT_TRUE(savedOnDisk(documents).isOn(c.field));
    EXPECT_TRUE(scenario.findTouchable(c.on));
    // The click is judged by the setting before the tap. Sound is still off when its switch is
    // tapped here, so no click is expected, while the other two switches give one.
    const std::vector<std::string> clicks = sound ? std::vector<std::string>{} : std::vector{kClick};
    EXPECT_EQ(playsSince(scenario, from), clicks) << "switching sound on is silent";
    if (music) {
      EXPECT_EQ(app.engine().mixer().volume(1), 1);
      EXPECT_TRUE(app.engine().mixer().isPlaying(1));
    }
    EXPECT_EQ(app.currentState(), "parentsMenu");
  }
}

// Sends raw touches at a fixed point, so single phases can be tried one at a time, which a whole
// tap would not allow.
TEST(ParentsMenuTest, EveryTouchPhaseOnASwitchWritesTheRecordEvenWithInputClosed) {
  TempDir documents;
  Scenario scenario(parents_testing::parentsSetup(documents));
  scenario.waitMs(menu_testing::kTitleReadyMs);
  flindle::App& app = scenario.app();
  openParentsMenu(scenario);
  if (HasFatalFailure()) return;
  const std::filesystem::path file = std::filesystem::path(documents.path()) / "savedData.txt";
  engine::Point at = scenario.findTouchable("soundOn")->contentCenter();
  for (engine::TouchPhase phase :
       {engine::TouchPhase::Moved, engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
    // The file is removed before each phase, so its presence afterwards proves that this very
    // touch wrote it.
    std::filesystem::remove(file);
    scenario.touch(at.x, at.y, phase);
    EXPECT_TRUE(std::filesystem::exists(file)) << engine::touchPhaseName(phase);
    EXPECT_TRUE(app.savedData.isOn("enableSounds")) << "only a began touch flips";
  }
  // With input closed, a began touch must still flip the setting and write it to disk.
  app.director.closeInput();
  scenario.touch(at.x, at.y, engine::TouchPhase::Began);
  EXPECT_FALSE(app.savedData.isOn("enableSounds")) << "the switches do not wait for the input gate";
  EXPECT_FALSE(savedOnDisk(documents).isOn("enableSounds"));
}

TEST(ParentsMenuTest, MusicAndSoundSwitchedOffThroughTheGateStayOffAfterARelaunch) {
  TempDir documents;
  {
    Scenario scenario(parents_testing::parentsSetup(documents, "Google Play"));
    scenario.waitMs(menu_testing::kTitleReadyMs);
    openParentsMenu(scenario);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tap(scenario, "musicOn"));
    ASSERT_TRUE(tap(scenario, "soundOn"));
  }
  // The first scenario has ended with its block, so the saved files in the shared folder are what
  // carries the settings over.
  Scenario relaunch(appSetup(documents.path(), "Google Play"));
  flindle::App& app = relaunch.app();
  EXPECT_FALSE(app.savedData.isOn("enableMusic"));
  EXPECT_FALSE(app.savedData.isOn("enableSounds"));
  EXPECT_TRUE(app.savedData.isOn("enablePromo"));
  // Read before any waiting, so the saved setting must already apply when the app starts.
  EXPECT_EQ(app.engine().mixer().volume(1), 0) << "the intro music starts silent";
  EXPECT_TRUE(app.engine().mixer().isPlaying(1));
  relaunch.waitMs(menu_testing::kTitleReadyMs);
  // Taken before the gate opens, so the key presses on the gate are covered by the silence check
  // too.
  size_t from = relaunch.audio().size();
  openParentsMenu(relaunch);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(playsSince(relaunch, from).empty()) << "with sound off the gate and the menu are silent";
  EXPECT_TRUE(relaunch.findTouchable("musicOff"));
  EXPECT_TRUE(relaunch.findTouchable("soundOff"));
  EXPECT_TRUE(relaunch.findTouchable("promoOn"));
  EXPECT_FALSE(relaunch.findTouchable("musicOn"));
}

TEST(ParentsMenuTest, TheLinksOpenTheKitsAddressesWithTheEditionsClick) {
  struct Case {
    const char* edition;
    const char* country;
    bool oneShot;  // else channel 29
  };
  // Google Play is expected to click with one-shot sounds, iTunes on channel 29 whichever of the
  // two countries is set.
  const Case cases[] = {{"Google Play", "US", true}, {"iTunes", "DE", false}, {"iTunes", "US", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.country);
    TempDir documents;
    flindle::ScenarioSetup setup = parents_testing::parentsSetup(documents, c.edition);
    setup.device.country = c.country;
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    flindle::App& app = scenario.app();
    openParentsMenu(scenario);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.promoKit().settings());
    // The expected addresses are read from the settings the app has loaded, so the test holds no
    // copy of them.
    const engine::Json& links = (*app.promoKit().settings())["links"];

    size_t from = scenario.audio().size();
    ASSERT_TRUE(tap(scenario, "privacyPolicy"));
    ASSERT_TRUE(tap(scenario, "rateApp"));
    EXPECT_EQ(scenario.urls(), (std::vector<std::string>{links["privacyPolicy"].get<std::string>(),
                                                         links["rateThisAppURL"].get<std::string>()}))
        << "the kit's addresses, opened as they are";
    int oneShots = 0;
    // Each comparison adds 0 or 1, so two taps on links must give 2 where clicks are one-shots.
    for (size_t i = from; i < scenario.audio().size(); ++i) oneShots += scenario.audio()[i].op == "oneshot";
    EXPECT_EQ(oneShots, c.oneShot ? 2 : 0);
    const std::vector<std::string> channelClicks = c.oneShot ? std::vector<std::string>{} : std::vector{kClick, kClick};
    EXPECT_EQ(playsSince(scenario, from), channelClicks);
    flindle::SavedData saved = savedOnDisk(documents);
    // The field must be present as well as off, so a record in which it was never written does not
    // pass.
    ASSERT_TRUE(saved.has("showRateUpfront"));
    EXPECT_FALSE(saved.isOn("showRateUpfront")) << "the rate link stops the rating offer for good";
    EXPECT_EQ(app.currentState(), "parentsMenu");
  }
}

TEST(ParentsMenuTest, BackReturnsToTheTitleAndTheMenuCanBeOpenedAgain) {
  menu_testing::SettledTitle settled(parents_testing::parentsSetup);
  Scenario& scenario = settled.scenario;
  flindle::App& app = settled.app;
  openParentsMenu(scenario);
  if (HasFatalFailure()) return;
  // Changes one switch before leaving, so that reopening can show whether the menu follows the
  // record or falls back to its defaults.
  ASSERT_TRUE(tap(scenario, "promoOn"));
  size_t from = scenario.audio().size();
  ASSERT_TRUE(tap(scenario, "back"));
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_EQ(playsSince(scenario, from), std::vector<std::string>{kClick});
  // The state is back to the title right after the tap, but the group's place and alpha are
  // checked only once the screen has had time to settle.
  scenario.waitMs(menu_testing::kSettleMs);
  EXPECT_EQ(app.parentsMenu().group()->x, 512 + 200);
  EXPECT_EQ(app.parentsMenu().group()->alpha, 0);
  EXPECT_EQ(app.titleScreen().elements().stripes->alpha, 0);
  EXPECT_TRUE(app.director.inputOpen());
  EXPECT_FALSE(scenario.findTouchable("promoOff")) << "the closed menu takes no touches";
  openParentsMenu(scenario);
  EXPECT_TRUE(scenario.findTouchable("promoOff")) << "the switch still mirrors the record";
}

}  // namespace
