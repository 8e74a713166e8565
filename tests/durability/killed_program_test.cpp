// The real program, headless, through the parents menu: its sound and music switches save the
// record on every touch. It is killed with SIGKILL at random moments while tapping them; after
// every kill savedData.txt must be one whole record that this run or the one before could have
// written: the seeded members unchanged, the launch counted at most once more, booleans for the
// two switches.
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

#include <nlohmann/json.hpp>

#include "app/parents/gate_words.h"
#include "tests/durability/kill_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::TempDir;
using Clock = std::chrono::steady_clock;

// A parent who has rated already: no upfront screen stands between the title and the gate.
const nlohmann::json kSeed = {{"enableSounds", true}, {"enableMusic", true},  {"enableVoice", true},
                              {"enablePromo", true},  {"appOpenNum", 0},      {"showPopupAt", 0},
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
    return durability::runAndKill(flindle(work_.file("dry"), work_.file("dry.txt")), std::chrono::seconds(60),
                                  work_.file("dry.out"));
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

  TempDir work_;
};

TEST_F(KilledProgram, TappingTheParentsSwitchesLeavesAWholeRecordAfterEveryKill) {
  std::vector<int> digits = gateDigits();
  ASSERT_EQ(digits.size(), 3u) << "no gate words on screen";

  // How long the program takes to reach the menu, so the kills land among the switch touches.
  Clock::time_point before = Clock::now();
  durability::KilledProcess reach = dryRun(toMenu(digits) + "dump\n");
  auto reachUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count();
  ASSERT_FALSE(reach.killed);
  ASSERT_EQ(reach.exitStatus, 0) << "the menu was not reached";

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
  ASSERT_FALSE(touches.empty()) << "no switches on the menu";
  std::string script = toMenu(digits);
  for (int round = 0; round < 5000; ++round) script += touches;
  writeFile(work_.file("switches.txt"), script);

  std::mt19937 random(424242);
  // Wide enough that a busy machine, slower than during the measurement, still gets kills past
  // the menu's opening.
  std::uniform_int_distribution<long> delayUs(reachUs * 8 / 10, reachUs * 2 + 300000);
  constexpr int kKills = 50;
  std::int64_t launches = 0;
  std::set<std::pair<bool, bool>> switchStates;
  for (int kill = 0; kill < kKills; ++kill) {
    durability::KilledProcess run =
        durability::runAndKill(flindle(documents(), work_.file("switches.txt")), std::chrono::microseconds(delayUs(random)),
                               work_.file("switches.out"));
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

}  // namespace
