// The real program, headless, through the parents menu: its sound and music switches save the
// record on every touch. It is killed with SIGKILL while tapping them, at a moment its own
// progress decides (after a randomly chosen number of save steps seen in the documents folder, so
// no machine is too slow or too fast for it); after every kill savedData.txt must be one whole
// record that this run or the one before could have written: the seeded members unchanged, the
// launch counted at most once more, booleans for the two switches.
//
// Then several copies of the program save on one documents folder together and are killed all at
// once: the record is always one whole record, every launch is counted, and the temporaries
// killed saves leave behind never pile up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <atomic>
#include <climits>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/parents/gate_words.h"
#include "tests/durability/kill_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::TempDir;

// A parent who has rated already: no upfront screen stands between the title and the gate.
const nlohmann::json kSeed = {{"enableSounds", true},    {"enableMusic", true}, {"enableVoice", true},
                              {"enablePromo", true},     {"appOpenNum", 0},     {"showPopupAt", 0},
                              {"showRateUpfront", false}};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> flindle(const std::string& documents, const std::string& script) {
  return {FLINDLE_BINARY, "--headless", "--edition", "iTunes", "--documents", documents, "--script", script};
}

const char kToGate[] = "wait 4000\nexpect-state title\ntap openParentsMenu\nwait 1300\n";

class KilledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(documents());
    writeFile(documents() + "/savedData.txt", kSeed.dump());
  }
  std::string documents() const { return work_.file("docs"); }

  // Runs a script to its end on a copy of the documents, so the record under test is untouched.
  durability::KilledProcess dryRun(const std::string& script) {
    std::error_code error;
    std::filesystem::remove_all(work_.file("dry"), error);
    std::filesystem::copy(documents(), work_.file("dry"), std::filesystem::copy_options::recursive, error);
    writeFile(work_.file("dry.txt"), script);
    // Never killed: it runs its script to the end, however long the machine takes.
    return durability::runAndKillAfterSaveSteps({flindle(work_.file("dry"), work_.file("dry.txt"))},
                                                {work_.file("dry.out")}, work_.file("dry"), INT_MAX)[0];
  }

  static nlohmann::json lastDump(const std::string& output) {
    nlohmann::json dump;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object() && event.value("type", "") == "dump") dump = std::move(event);
    }
    return dump;
  }

  // The gate's three digits, read off the words the next launch shows.
  std::vector<int> gateDigits() {
    nlohmann::json dump = lastDump(dryRun(std::string(kToGate) + "dump\n").output);
    if (dump.is_object()) {
      for (const auto& text : dump["texts"]) {
        std::istringstream words(text.value("text", ""));
        std::vector<int> digits;
        for (std::string word; words >> word;)
          for (int d = 0; d <= 9; ++d)
            if (word == flindle::gateWord(d)) digits.push_back(d);
        if (digits.size() == 3) return digits;
      }
    }
    return {};
  }

  std::string toMenu(const std::vector<int>& digits) const {
    std::string script = kToGate;
    for (int digit : digits) script += "tap " + std::to_string(digit) + "\nwait 50\n";
    return script + "wait 1700\nexpect-state parentsMenu\n";
  }

  // Touches at the switches' places on the parents menu, found by a run to the menu.
  std::string switchTouches(const std::vector<int>& digits);
  void writeSwitchScript();

  TempDir work_;
};

std::string KilledProgram::switchTouches(const std::vector<int>& digits) {
  durability::KilledProcess reach = dryRun(toMenu(digits) + "dump\n");
  EXPECT_FALSE(reach.killed);
  EXPECT_EQ(reach.exitStatus, 0) << "the menu was not reached";

  // Touches at the switches' places: whichever image of a pair shows, it takes them. A began
  // touch flips the switch and saves, an ended one saves again.
  std::string touches;
  const nlohmann::json menu = lastDump(reach.output);
  for (const auto& object : menu["objects"]) {
    std::string name = object.value("name", "");
    if ((name == "soundOn" || name == "musicOn") && object.value("alpha", 0.0) > 0) {
      std::string at = std::to_string(object["x"].get<double>()) + " " + std::to_string(object["y"].get<double>());
      touches += "touch " + at + " began\nwait 20\ntouch " + at + " ended\nwait 20\n";
    }
  }
  EXPECT_FALSE(touches.empty()) << "no switches on the menu";
  return touches;
}

// The switch-tapping script, written to switches.txt.
void KilledProgram::writeSwitchScript() {
  std::vector<int> digits = gateDigits();
  ASSERT_EQ(digits.size(), 3u) << "no gate words on screen";
  std::string touches;
  touches = switchTouches(digits);
  ASSERT_FALSE(touches.empty());
  std::string script = toMenu(digits);
  for (int round = 0; round < 5000; ++round) script += touches;
  writeFile(work_.file("switches.txt"), script);
}

TEST_F(KilledProgram, TappingTheParentsSwitchesLeavesAWholeRecordAfterEveryKill) {
  ASSERT_NO_FATAL_FAILURE(writeSwitchScript());

  std::mt19937 random(424242);
  // A save is two or three steps (its temporary created and opened, renamed into place); the
  // first is the launch's own save, the rest the switches'.
  std::uniform_int_distribution<int> steps(1, 120);
  constexpr int kKills = 50;
  std::int64_t launches = 0;
  std::set<std::pair<bool, bool>> switchStates;
  for (int kill = 0; kill < kKills; ++kill) {
    durability::KilledProcess run =
        durability::runAndKillAfterSaveSteps({flindle(documents(), work_.file("switches.txt"))},
                                             {work_.file("switches.out")}, documents(), steps(random))[0];
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.killed) << "kill " << kill << ": the program ended on its own, status " << run.exitStatus;

    const std::string text = readFile(documents() + "/savedData.txt");
    nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "kill " << kill << ": not one whole JSON object: " << text;
    ASSERT_TRUE(saved["appOpenNum"].is_number_integer()) << text;
    const std::int64_t counted = saved["appOpenNum"].get<std::int64_t>();
    ASSERT_TRUE(counted == launches || counted == launches + 1) << "kill " << kill << ": " << text;
    launches = counted;
    ASSERT_TRUE(saved["enableSounds"].is_boolean() && saved["enableMusic"].is_boolean()) << text;
    switchStates.insert({saved["enableSounds"].get<bool>(), saved["enableMusic"].get<bool>()});
    nlohmann::json unchanged = saved;
    for (const char* key : {"enableSounds", "enableMusic", "appOpenNum"}) unchanged[key] = kSeed[key];
    ASSERT_EQ(unchanged, kSeed) << "kill " << kill << ": " << text;
  }
  EXPECT_GT(launches, kKills / 4) << "many runs got as far as counting their launch";
  EXPECT_GE(switchStates.size(), 2u) << "the kills landed among the switch touches";
}

// The temporaries of saves in the folder (of the record and of the stored promotion document).
std::vector<std::string> temporariesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST_F(KilledProgram, SeveralCopiesSavingTogetherAndKilledAtOnceLeaveAWholeRecordAndFewTemporaries) {
  ASSERT_NO_FATAL_FAILURE(writeSwitchScript());
  constexpr int kCopies = 4;
  constexpr int kRounds = 20;

  // A reader beside the copies, as a parent's second window would read the record at start-up.
  std::atomic<bool> reading{true};
  std::atomic<long> reads{0}, notWhole{0};
  std::string firstNotWhole;
  std::thread reader([&] {
    while (reading) {
      std::string text = readFile(documents() + "/savedData.txt");
      if (!nlohmann::json::parse(text, nullptr, false).is_object() && notWhole++ == 0) firstNotWhole = text;
      ++reads;
    }
  });
  // Stopped and joined however the test ends (a failed assertion returns early).
  struct Joiner {
    std::atomic<bool>& reading;
    std::thread& reader;
    ~Joiner() {
      reading = false;
      if (reader.joinable()) reader.join();
    }
  } joiner{reading, reader};

  std::mt19937 random(777);
  std::uniform_int_distribution<int> steps(4, 240);
  std::int64_t launches = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    std::vector<std::vector<std::string>> copies;
    std::vector<std::string> outputs;
    for (int copy = 0; copy < kCopies; ++copy) {
      copies.push_back(flindle(documents(), work_.file("switches.txt")));
      outputs.push_back(work_.file("copy" + std::to_string(copy) + ".out"));
    }
    std::vector<durability::KilledProcess> runs =
        durability::runAndKillAfterSaveSteps(copies, outputs, documents(), steps(random), /*everyCopyFirst=*/true);
    for (const auto& run : runs) {
      ASSERT_TRUE(run.started);
      EXPECT_TRUE(run.killed) << "round " << round << ": a copy ended on its own, status " << run.exitStatus;
    }

    const std::string text = readFile(documents() + "/savedData.txt");
    nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "round " << round << ": not one whole JSON object: " << text;
    ASSERT_TRUE(saved["appOpenNum"].is_number_integer()) << text;
    const std::int64_t counted = saved["appOpenNum"].get<std::int64_t>();
    EXPECT_TRUE(counted >= launches && counted <= launches + kCopies) << "round " << round << ": " << text;
    launches = counted;
    nlohmann::json unchanged = saved;
    for (const char* key : {"enableSounds", "enableMusic", "appOpenNum"}) unchanged[key] = kSeed[key];
    EXPECT_EQ(unchanged, kSeed) << "round " << round << ": " << text;

    // A killed save leaves its temporary, at most one per copy (a copy saves one thing at a
    // time), and the next start-up removes them: they never pile up over the rounds.
    std::vector<std::string> temporaries = temporariesIn(documents());
    EXPECT_LE(temporaries.size(), static_cast<std::size_t>(kCopies))
        << "round " << round << ": " << temporaries.size() << " temporaries, e.g. " << temporaries.front();
  }
  reading = false;
  reader.join();
  EXPECT_EQ(notWhole.load(), 0) << "of " << reads.load() << " reads; the first: \"" << firstNotWhole << "\"";
  EXPECT_GT(launches, kRounds) << "the copies got as far as counting their launches";
}

TEST_F(KilledProgram, CopiesStartedTogetherEachCountTheirLaunch) {
  writeFile(work_.file("launch.txt"), "wait 4000\n");
  constexpr int kCopies = 4;
  std::int64_t expected = 0;
  for (int round = 0; round < 5; ++round) {
    std::vector<std::vector<std::string>> copies;
    std::vector<std::string> outputs;
    for (int copy = 0; copy < kCopies; ++copy) {
      copies.push_back(flindle(documents(), work_.file("launch.txt")));
      outputs.push_back(work_.file("launch" + std::to_string(copy) + ".out"));
    }
    // Never killed: the copies run their short script to its end.
    for (const auto& run : durability::runAndKillAfterSaveSteps(copies, outputs, documents(), INT_MAX)) {
      ASSERT_FALSE(run.killed);
      ASSERT_EQ(run.exitStatus, 0);
    }
    expected += kCopies;
    nlohmann::json saved = nlohmann::json::parse(readFile(documents() + "/savedData.txt"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["appOpenNum"], expected) << "round " << round;
    expected = saved["appOpenNum"].get<std::int64_t>();
    EXPECT_TRUE(temporariesIn(documents()).empty()) << "saves that ended leave no temporaries";
  }
}

}  // namespace
