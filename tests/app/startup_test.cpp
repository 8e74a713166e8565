/*
 * Launches the app and checks what start-up leaves behind: the music, the saved launch record, the
 * body font, the edition's flags and the screen geometry. The launch tests fill a setup around a
 * temporary documents folder and build a Scenario from it, which already runs the first part of
 * start-up. They then move the clock past the 1100 ms at which start-up finishes before they read
 * the title's state. The record passes from one launch to the next through savedData.txt in that
 * folder, so some tests plant that file beforehand and others parse it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/game/matching_game.h"
#include "app/menus/title_screen.h"
#include "app/remote/remote.h"
#include "app/root/startup.h"
#include "engine/display/display.h"
#include "engine/display/text.h"
#include "engine/storage/files.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::appSetup;
using testing_support::TempDir;

// Whether the read worked is not checked here; callers parse the text and assert on the parsed
// result.
std::string readFile(const std::string& path) {
  std::string text;
  engine::readWholeFile(path, text);
  return text;
}

TEST(DeviceFactsTest, TvBoxesAreDecidedByEditionAndModel) {
  struct Case {
    const char* edition;
    const char* model;
    bool tv;
  };
  // Edition and model decide together. AFTM counts in the Amazon edition but not under Google
  // Play, and lower-case aftm does not count at all. The Amazon FTV edition counts even on a Pixel
  // 7. Nexus Player counts in three different editions, but only as the whole name, so Nexus
  // Player 2 does not.
  const Case cases[] = {
      {"Amazon", "AFTM", true},
      {"Amazon", "AFTKMST12", true},
      {"Amazon", "KFTT", false},
      {"Google Play", "AFTM", false},
      {"iTunes", "AFTM", false},
      {"Amazon FTV", "Pixel 7", true},
      {"Amazon FTV", "AFTM", true},
      {"Google Play", "Nexus Player", true},
      {"Samsung", "Nexus Player", true},
      {"Ouya", "Nexus Player", true},
      {"Ouya", "OUYA Console", false},
      {"Amazon", "aftm", false},
      {"Google Play", "Nexus Player 2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(flindle::isTvBox(flindle::buildRecordFor(c.edition).can, c.model), c.tv) << c.edition << " / " << c.model;
  EXPECT_FALSE(flindle::promotionRunsFor("dar.ezuzariradez.izavadazirozivi"));
  EXPECT_TRUE(flindle::promotionRunsFor("roz.adivudovevar.ederivuzedi"));
}

TEST(StartupTest, TheLogoFadesInTheMusicStartsAndTheTitleFollowsAfterTheLogoTime) {
  TempDir documents;
  Scenario scenario(appSetup(documents.path()));
  flindle::App& app = scenario.app();
  // No time has been waited yet: the offer, the closed input and the first music operations all
  // come from building the scenario.
  EXPECT_TRUE(app.titleScreen().launchOffers().appStart);
  EXPECT_FALSE(app.director.inputOpen());
  ASSERT_FALSE(scenario.audio().empty());
  // The loop starts silent and rises at once.
  const auto& audio = scenario.audio();
  const auto firstPlay = std::find_if(audio.begin(), audio.end(), [](const auto& op) { return op.op == "play"; });
  ASSERT_NE(firstPlay, audio.end());
  const engine::AudioOperation& music = *firstPlay;
  EXPECT_EQ(music.channel, 1);
  EXPECT_EQ(music.volume, 0);
  EXPECT_EQ(music.clip, "Audio/introMenu.mp3");
  EXPECT_EQ(music.loops, -1);

  // Half of the 1100 ms: the logo is half faded in, while the music has already reached full
  // volume.
  scenario.waitMs(550);
  EXPECT_NEAR(app.startup().logo()->alpha, 0.5, 0.02);
  EXPECT_FLOAT_EQ(app.engine().mixer().volume(1), 1);
  EXPECT_FALSE(app.startup().hasFinished());
  scenario.waitMs(550);
  EXPECT_TRUE(app.startup().hasFinished());
  EXPECT_EQ(app.currentState(), "title");
  // Input is still closed although the title is already the current state, so a test that taps
  // must wait longer than this.
  EXPECT_FALSE(app.director.inputOpen());
  EXPECT_EQ(app.titleScreen().launchOffers().showRateOnStart, 5);
  EXPECT_EQ(app.engine().mixer().reservedChannels(), 40);
  ASSERT_TRUE(app.game().textLines().topLine);
  EXPECT_EQ(app.bodyFont, "Full Dece Sans");
  EXPECT_FALSE(app.game().textLines().middleLine->isVisible);

  scenario.waitMs(1200);
  EXPECT_EQ(app.startup().logo()->alpha, 0) << "the logo has faded out into the title";
  EXPECT_EQ(app.titleScreen().background().bg()->width(), 900);
}

TEST(StartupTest, EachLaunchIsCountedAndSavedAndTheBodyFontFollowsThePlatform) {
  TempDir documents;
  // The three launches share one folder and each scenario is destroyed before the next is built,
  // so the expected count of 1, 2, 3 is carried by the file alone.
  for (int launch = 1; launch <= 3; ++launch) {
    auto setup = appSetup(documents.path());
    setup.device.platformName = "Android";
    Scenario scenario(setup);
    scenario.waitMs(1200);
    EXPECT_EQ(scenario.app().bodyFont, "Full-Dece-Sans-1.0");
    // Read while the scenario is still alive, so the save has to happen during the launch and not
    // at shutdown.
    auto saved = engine::parseJsonObject(readFile(documents.file("savedData.txt")));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["appOpenNum"], launch);
    EXPECT_EQ((*saved)["showPopupAt"], 0) << "the shipped frequency of 0 never schedules the prompt";
  }
}

// Walks the tree depth first. The kind check is what makes each static_cast valid. The collected
// pointers are borrowed from the display tree, so the list must not be used after the scenario is
// gone.
void collectTexts(const engine::Group& group, std::vector<const engine::Text*>& out) {
  for (const auto& child : group.children()) {
    if (child->kind() == engine::ObjectKind::Group) collectTexts(static_cast<const engine::Group&>(*child), out);
    if (child->kind() == engine::ObjectKind::Text) out.push_back(static_cast<const engine::Text*>(child.get()));
  }
}

// Screens built before the font was named would draw their lines in the system's fallback font.
TEST(StartupTest, EveryTextLineOfEveryScreenIsInTheBodyFont) {
  for (const char* platform : {"Android", "Linux"}) {
    SCOPED_TRACE(platform);
    TempDir documents;
    auto setup = appSetup(documents.path(), "Google Play");
    setup.device.platformName = platform;
    Scenario scenario(setup);
    scenario.waitMs(1200);
    std::vector<const engine::Text*> texts;
    engine::Display& display = scenario.engine().display();
    // The overlay is a tree of its own, so both roots are walked.
    collectTexts(*display.rootRef(), texts);
    collectTexts(*display.overlayRef(), texts);
    // Without a minimum count, the loop below would pass on an empty list.
    EXPECT_GT(texts.size(), 10u) << "the parents menu and the gate are built by now";
    for (const engine::Text* text : texts) {
      SCOPED_TRACE(text->text());
      EXPECT_EQ(text->fontName(), scenario.app().bodyFont);
      EXPECT_NE(text->fontFile().find(flindle::Startup::kBodyFontFile), std::string::npos) << text->fontFile();
    }
  }
}

TEST(StartupTest, MusicSwitchedOffStartsTheIntroMusicSilently) {
  TempDir documents;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the scenario reads it. Only the music switch is off, and the planted count of 4 must
  // become 5.
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":false,"enableVoice":true,"enablePromo":true,"appOpenNum":4,"showPopupAt":0})";
  Scenario scenario(appSetup(documents.path()));
  const auto& audio = scenario.audio();
  ASSERT_GE(audio.size(), 2u);
  const auto play = std::find_if(audio.begin(), audio.end(), [](const auto& op) { return op.op == "play"; });
  ASSERT_NE(play, audio.end());
  EXPECT_EQ(play->channel, 1);
  EXPECT_EQ(play->volume, 0);
  // An ordinary launch also starts its music at volume 0 but is at 1 by 550 ms, so only the volume
  // after a wait tells the two apart.
  scenario.waitMs(1200);
  EXPECT_EQ(scenario.app().engine().mixer().volume(1), 0) << "and stays silent";
  EXPECT_EQ(scenario.app().savedData.number("appOpenNum"), 5);
}

TEST(StartupTest, PromotionDecisionsFollowTheBundleIdentifier) {
  struct Case {
    const char* bundle;
    bool promo;
  };
  for (const Case& c : {Case{"dar.ezuzariradez.izavadazirozivi", false}, Case{"roz.adivudovevar.ederivuzedi", true}}) {
    TempDir documents;
    auto setup = appSetup(documents.path());
    setup.app.bundleID = c.bundle;
    Scenario scenario(setup);
    // Checked before any waiting: the decision is made while the scenario is built, so the bundle
    // must be in the setup by then.
    EXPECT_EQ(scenario.app().version.runsPromotion(), c.promo);
    scenario.waitMs(1100);
    EXPECT_TRUE(scenario.app().startup().hasFinished()) << "finishInit follows 1100 ms after init";
  }
}

TEST(StartupTest, EditionsDecideTheTvFlagTheAffiliateRecordAndTheRemote) {
  struct Case {
    const char* edition;
    const char* model;
    bool fireTV, remoteDriven, affiliates;
  };
  // The flags do not simply follow one another. The Ouya row is driven by remote without being a
  // TV box, and the two Amazon editions agree on AFTMM but differ in the affiliate record.
  const Case cases[] = {
      {"Google Play", "Pixel Tablet", false, false, true},
      {"Amazon", "AFTMM", true, true, true},
      {"Amazon", "KFMAWI", false, false, true},
      {"Amazon FTV", "AFTMM", true, true, false},
      {"iTunes", "iPad13,1", false, false, true},
      {"Samsung", "SM-X700", false, false, false},
      {"Ouya", "OUYA Console", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    TempDir documents;
    auto setup = appSetup(documents.path(), c.edition);
    setup.device.model = c.model;
    Scenario scenario(setup);
    scenario.waitMs(1200);
    flindle::App& app = scenario.app();
    EXPECT_EQ(app.version.appStore, c.edition);
    EXPECT_EQ(app.deviceFlags.isTvBox, c.fireTV);
    EXPECT_EQ(app.remote().keyAdapter() != nullptr, c.fireTV);
    EXPECT_EQ(app.isRemoteDriven(), c.remoteDriven);
    EXPECT_EQ(app.buildSettings.appStore.has_value(), c.affiliates);
    EXPECT_EQ(app.currentState(), "title");
  }
}

TEST(StartupTest, ADamagedRecordFallsBackToTheDefaultsAndIsRepairedByTheLaunchSave) {
  TempDir documents;
  // The text breaks off inside the word false and ends in control bytes, so it cannot be parsed.
  // Finding enableMusic on afterwards shows that the default was used and not the broken value.
  std::ofstream(documents.file("savedData.txt"), std::ios::binary) << "{\"enableMusic\": fal\x01\x02";
  Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(1200);
  EXPECT_TRUE(scenario.app().savedData.isOn("enableMusic"));
  auto saved = engine::parseJsonObject(readFile(documents.file("savedData.txt")));
  ASSERT_TRUE(saved) << "the launch save replaced the damaged file";
  EXPECT_EQ((*saved)["appOpenNum"], 1);
}

TEST(StartupTest, AnUnwritableDocumentsFolderLeavesTheRunGoingWithTheRecordInMemory) {
  TempDir parent;
  // A plain file stands where the parent folder should be, so the documents folder below it can be
  // neither created nor written.
  std::ofstream(parent.file("not-a-folder")) << "x";
  Scenario scenario(appSetup(parent.file("not-a-folder/documents")));
  scenario.waitMs(3000);
  EXPECT_EQ(scenario.app().currentState(), "title");
  EXPECT_EQ(scenario.app().savedData.number("appOpenNum"), 1);
}

TEST(StartupTest, GeometryFollowsTheScreen) {
  struct Case {
    int width, height;
    float originX, originY, edgeX, edgeY, top;
  };
  // The reference area is 512 by 384. At 1920x1080 the height fills 384 units, the width becomes
  // 682.667, and the extra 170.667 is split into 85.333 on each side. At 2160x1440 the width fills
  // 512 units and only 341.333 of the height shows, so 21.333 is lost at top and bottom, and the
  // top underline moves from 192 to 170.667.
  const Case cases[] = {{1024, 768, 0, 0, 512, 384, 192},
                        {1920, 1080, -85.333f, 0, 597.333f, 384, 192},
                        {2160, 1440, 0, 21.333f, 512, 362.667f, 170.667f}};
  for (const Case& c : cases) {
    TempDir documents;
    Scenario scenario(appSetup(documents.path(), "Google Play", c.width, c.height));
    const flindle::ScreenGeometry& g = scenario.app().geometry;
    EXPECT_NEAR(g.screenOriginX, c.originX, 0.01);
    EXPECT_NEAR(g.screenOriginY, c.originY, 0.01);
    EXPECT_NEAR(g.screenEdgeX, c.edgeX, 0.01);
    EXPECT_NEAR(g.screenEdgeY, c.edgeY, 0.01);
    EXPECT_NEAR(g.underlinePositionTop, c.top, 0.01);
    // These last four values are the same for all three screens: they belong to the reference
    // area, whose half width is 256 and half height 192.
    EXPECT_NEAR(g.underlinePositionLow, 552.52, 0.01);
    EXPECT_NEAR(g.underlinePositionMid, 468.86, 0.01);
    EXPECT_EQ(g.center, 256);
    EXPECT_EQ(g.halfH, 192);
  }
}

}  // namespace
