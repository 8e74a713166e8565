// The TV box's key adapter through a whole app: native codes by platform, the normalised record,
// the late start, what is claimed; `post`; and the simulator's key map.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/remote/key_adapter.h"
#include "app/remote/post.h"
#include "app/remote/remote.h"
#include "app/remote/simulator_keys.h"
#include "engine/input/event.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::appSetup;
using testing_support::TempDir;

// An app of this edition on this platform, recording every "onFTVKey" it posts.
struct RecordingApp {
  // Initialising `scenario` calls setup(), which reads `documents`, so that member must stay
  // declared first. The listener captures `this`, so the object must stay where it was built. It
  // returns false, so a key reported as handled was claimed by the adapter and not by this
  // recorder.
  RecordingApp(const std::string& edition, const std::string& platform, const std::string& environment = "device")
      : scenario(setup(edition, platform, environment)) {
    scenario.engine().events().add(
        "onFTVKey",
        [this](const engine::Event& event) {
          posted.push_back(event.fields);
          return false;
        },
        listening);
  }
  flindle::ScenarioSetup setup(const std::string& edition, const std::string& platform,
                               const std::string& environment) {
    flindle::ScenarioSetup s = appSetup(documents.path(), edition);
    s.device.platformName = platform;
    s.device.environment = environment;
    return s;
  }
  TempDir documents;
  Scenario scenario;
  std::vector<nlohmann::ordered_json> posted;
  engine::Lifetime listening;
};

// A code has meaning only within its platform's column: 38 is up on "Win" but unmapped on "Mac OS
// X" and "Android", while 19 is up on "Android" and unmapped on "Win". An empty key marks a code
// that must be left alone.
TEST(RemoteKeysTest, NativeCodesNameTheKeysOfTheirPlatformsColumnOnly) {
  struct Case {
    const char* platform;
    int code;
    std::optional<std::string> key;
  };
  const std::vector<Case> cases = {
      {"Win", 38, "up"},
      {"Win", 40, "down"},
      {"Win", 37, "left"},
      {"Win", 39, "right"},
      {"Win", 83, "select"},
      {"Win", 66, "back"},
      {"Win", 77, "menu"},
      {"Win", 82, "mediaRewind"},
      {"Win", 70, "mediaFastForward"},
      {"Win", 80, "mediaPlayPause"},
      {"Win", 19, std::nullopt},
      {"Win", 96, std::nullopt},
      {"Win", 97, std::nullopt},
      {"Win", 4, std::nullopt},
      {"Mac OS X", 126, "up"},
      {"Mac OS X", 125, "down"},
      {"Mac OS X", 123, "left"},
      {"Mac OS X", 124, "right"},
      {"Mac OS X", 1, "select"},
      {"Mac OS X", 11, "back"},
      {"Mac OS X", 46, "menu"},
      {"Mac OS X", 15, "mediaRewind"},
      {"Mac OS X", 3, "mediaFastForward"},
      {"Mac OS X", 35, "mediaPlayPause"},
      {"Mac OS X", 38, std::nullopt},
      {"Mac OS X", 23, std::nullopt},
      {"Android", 19, "up"},
      {"Android", 20, "down"},
      {"Android", 21, "left"},
      {"Android", 22, "right"},
      {"Android", 23, "select"},
      {"Android", 4, "back"},
      {"Android", 97, "back"},
      {"Android", 82, "menu"},
      {"Android", 89, "mediaRewind"},
      {"Android", 90, "mediaFastForward"},
      {"Android", 85, "mediaPlayPause"},
      {"Android", 96, "buttonA"},
      {"Android", 99, "buttonX"},
      {"Android", 100, "buttonY"},
      {"Android", 24, std::nullopt},
      {"Android", 25, std::nullopt},
      {"Android", 38, std::nullopt},
      {"Android", 66, std::nullopt},
      // Every other platform is the TV box's own.
      {"Linux", 19, "up"},
      {"Linux", 97, "back"},
      {"Linux", 83, std::nullopt},
  };
  // One app serves all the cases of its platform, and the cases of other platforms are skipped.
  for (const char* platform : {"Win", "Mac OS X", "Android", "Linux"}) {
    SCOPED_TRACE(platform);
    RecordingApp app("Amazon FTV", platform);
    // Outlasts the 100 ms after loading in which the adapter does not listen yet; without it the
    // first keys would go unadapted.
    app.scenario.waitMs(200);
    for (const Case& c : cases) {
      if (std::string(c.platform) != platform) continue;
      SCOPED_TRACE(c.code);
      // Cleared for each code, so a size of 1 below means that this key posted exactly one record.
      app.posted.clear();
      // The name is passed empty, so the posted keyName can come from the code alone.
      const bool handled = app.scenario.key("", c.code, "down");
      EXPECT_EQ(handled, c.key.has_value()) << "mapped keys are claimed, the others left to the platform";
      if (!c.key) {
        EXPECT_TRUE(app.posted.empty());
        continue;
      }
      ASSERT_EQ(app.posted.size(), 1u);
      EXPECT_EQ(app.posted[0]["keyName"], *c.key);
      // The code is kept beside the name. On "Android" both 4 and 97 become "back", and a listener
      // can still tell them apart by this field.
      EXPECT_EQ(app.posted[0]["nativeKeyCode"], c.code);
    }
  }
}

TEST(RemoteKeysTest, ThePostedRecordHasTouchPhasesTheTimeAndNoModifiers) {
  RecordingApp app("Amazon FTV", "Android");
  app.scenario.waitMs(500);
  EXPECT_TRUE(app.scenario.key("whatever the platform called it", 23, "down"));
  EXPECT_TRUE(app.scenario.key("", 23, "up"));
  ASSERT_EQ(app.posted.size(), 2u);
  EXPECT_EQ(app.posted[0]["name"], "onFTVKey");
  EXPECT_EQ(app.posted[0]["keyName"], "select");
  EXPECT_EQ(app.posted[0]["phase"], "began");
  EXPECT_EQ(app.posted[1]["phase"], "ended");
  // No frame runs between the keys and this check, so the engine's clock still shows the time at
  // which both records were posted.
  EXPECT_NEAR(app.posted[0]["time"].get<double>(), app.scenario.engine().nowMs(), 1e-9);

  // What the platform may add to a raw key: modifiers and the text go, the rest stays.
  nlohmann::ordered_json raw = {{"name", "key"},        {"keyName", "DPAD_CENTER"}, {"nativeKeyCode", 97},
                                {"phase", "cancelled"}, {"isAltDown", false},       {"isCommandDown", false},
                                {"isCtrlDown", true},   {"isShiftDown", false},     {"descriptor", "B"},
                                {"device", "remote 1"}};
  // Calls the normaliser directly to give it fields that a scenario key does not set. It edits the
  // record in place and returns whether the code was mapped. Here code 97 replaces the platform's
  // name with "back", and "cancelled" becomes "ended" just as "up" does.
  ASSERT_TRUE(flindle::normaliseRemoteKey(raw, flindle::KeyCodeColumn::Android));
  // ordered_json compares the order of fields as well as their values, so the surviving fields
  // must also keep their places.
  EXPECT_EQ(raw, (nlohmann::ordered_json{
                     {"keyName", "back"}, {"nativeKeyCode", 97}, {"phase", "ended"}, {"device", "remote 1"}}));
  nlohmann::ordered_json volume = {{"keyName", "volumeUp"}, {"nativeKeyCode", 24}, {"phase", "down"}};
  // A false result does not mean an untouched record: the platform's keyName has been removed,
  // while the phase stays as it came. A caller that needs the original name must keep a copy.
  EXPECT_FALSE(flindle::normaliseRemoteKey(volume, flindle::KeyCodeColumn::Android));
  EXPECT_FALSE(volume.contains("keyName"));
  EXPECT_EQ(volume["phase"], "down") << "an unmapped key is not rewritten further";
}

TEST(RemoteKeysTest, TheAdapterListensFrom100MsAfterLoadingAndOnlyOnATvBox) {
  RecordingApp tv("Amazon FTV", "Android");
  tv.scenario.frames(3);  // 50 ms
  EXPECT_FALSE(tv.scenario.key("", 4, "down")) << "keys of the first 100 ms are not adapted";
  EXPECT_TRUE(tv.posted.empty());
  // 50 ms have passed already, so this brings the total to 110 ms, just beyond the adapter's
  // start.
  tv.scenario.waitMs(60);
  EXPECT_TRUE(tv.scenario.key("", 4, "down"));
  EXPECT_EQ(tv.posted.size(), 1u);

  RecordingApp tablet("Amazon", "Android");
  tablet.scenario.waitMs(500);
  // The accessor returns null when the device is not a TV box, so code that uses the adapter must
  // check for that.
  EXPECT_EQ(tablet.scenario.app().remote().keyAdapter(), nullptr);
  tablet.scenario.key("", 4, "down");
  EXPECT_TRUE(tablet.posted.empty()) << "off a TV box the keys stay raw";
}

TEST(RemoteKeysTest, PostNamesTheRecordAndKeepsAGivenTime) {
  TempDir documents;
  Scenario scenario(appSetup(documents.path()));
  scenario.waitMs(250);
  std::vector<engine::Event> seen;
  engine::Lifetime listening;
  scenario.engine().events().add(
      "ping",
      [&](const engine::Event& event) {
        seen.push_back(event);
        return true;
      },
      listening);
  // Without fields the record gets a name and the current time. With fields, a given time is kept,
  // here 7, but a given name is overwritten: "other" becomes "ping". Listeners can therefore rely
  // on the name field matching the event.
  flindle::post(scenario.engine(), "ping");
  flindle::post(scenario.engine(), "ping", {{"time", 7}, {"name", "other"}, {"n", 1}});
  // No frame has run since the two calls, so both events must have reached the listener before
  // post returned.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].fields, (nlohmann::ordered_json{{"name", "ping"}, {"time", scenario.engine().nowMs()}}));
  EXPECT_EQ(seen[1].name, "ping");
  EXPECT_EQ(seen[1].fields["name"], "ping");
  EXPECT_EQ(seen[1].fields["time"], 7);
  EXPECT_EQ(seen[1].fields["n"], 1);
}

TEST(RemoteKeysTest, TheSimulatorRenamesKeyboardKeysForTheListenersAfterIt) {
  struct Case {
    const char* keyboard;
    const char* seen;
  };
  TempDir documents;
  flindle::ScenarioSetup setup = appSetup(documents.path(), "Ouya");
  setup.device.environment = "simulator";
  Scenario scenario(setup);
  std::vector<std::string> names;
  engine::Lifetime listening;
  // Added once the app is already built, so it comes after the simulator's map and sees the
  // renamed keys. It returns false, which leaves the result of key() to show whether anything else
  // claimed the key.
  scenario.engine().input().addKeyListener(
      [&](const engine::KeyEvent& key) {
        names.push_back(key.keyName);
        return false;
      },
      listening);
  std::vector<std::string> expected;
  // The last three cases have no entry in the map and must pass through under their own names.
  for (const Case& c : {Case{"1", "up"},
                        Case{"2", "down"},
                        Case{"3", "left"},
                        Case{"4", "right"},
                        Case{"a", "buttonA"},
                        Case{"b", "buttonB"},
                        Case{"x", "buttonX"},
                        Case{"y", "buttonY"},
                        Case{"0", "buttonMode"},
                        Case{"6", "leftShoulderButton1"},
                        Case{"7", "leftShoulderButton2"},
                        Case{"8", "rightShoulderButton1"},
                        Case{"9", "rightShoulderButton2"},
                        Case{"l", "leftJoyStickButton"},
                        Case{"r", "rightJoyStickButton"},
                        Case{"[", "buttonSelect"},
                        Case{"]", "buttonStart"},
                        Case{"5", "5"},
                        Case{"up", "up"},
                        Case{"enter", "enter"}}) {
    EXPECT_FALSE(scenario.key(c.keyboard, 0, "down")) << "the map claims nothing";
    expected.push_back(c.seen);
  }
  EXPECT_EQ(names, expected);

  TempDir plainDocuments;
  // The same edition without the simulator environment, so the environment is the one setting that
  // can account for the difference.
  Scenario device(appSetup(plainDocuments.path(), "Ouya"));
  std::vector<std::string> raw;
  device.engine().input().addKeyListener(
      [&](const engine::KeyEvent& key) {
        raw.push_back(key.keyName);
        return false;
      },
      listening);
  device.key("a", 0, "down");
  EXPECT_EQ(raw, std::vector<std::string>{"a"}) << "only the simulator renames";
}

TEST(RemoteKeysTest, InTheSimulatorATvEditionActsOnTheDesktopsCodesNotTheControllerMap) {
  RecordingApp app("Amazon FTV", "Win", "simulator");
  app.scenario.waitMs(200);
  // Code 65 is not in the "Win" column, so renaming the key does not help it. The "s" key works
  // through its code 83, which that column maps to "select".
  EXPECT_FALSE(app.scenario.key("a", 65, "down")) << "\"a\" becomes buttonA by name, but the adapter maps codes";
  EXPECT_TRUE(app.posted.empty());
  EXPECT_TRUE(app.scenario.key("s", 83, "down"));
  ASSERT_EQ(app.posted.size(), 1u);
  EXPECT_EQ(app.posted[0]["keyName"], "select");
}

}  // namespace
