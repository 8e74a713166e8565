// Kills a process that saves the record in a loop with SIGKILL at random moments, hundreds of
// times, and checks after each kill that savedData.txt holds one whole record: the last one the
// process reported as saved, or the one it was writing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/saved_data.h"
#include "tests/durability/kill_support.h"
#include "tests/durability/save_records.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::TempDir;

struct KilledRun {
  std::int64_t lastReported = 0;  // the last "saved N" line, 0 when none came
};

// Starts the writer, kills it once the documents folder has seen `steps` save steps (its
// temporary created or opened, a record renamed into place; 0: at once), and collects what it
// reported. Its own progress decides the moment, so a slow machine or a sanitised build that
// starts slowly gets the same kills as a fast one.
KilledRun runAndKill(const std::string& documents, const std::string& resources, int steps) {
  durability::KilledProcess process = durability::runAndKillAfterSaveSteps(
      {{DURABILITY_SAVE_WRITER, documents, resources}}, {resources + "/writer.out"}, documents, steps)[0];
  EXPECT_TRUE(process.started) << "cannot start " << DURABILITY_SAVE_WRITER;
  EXPECT_TRUE(process.killed) << "the writer stopped on its own, status " << process.exitStatus;
  KilledRun run;
  std::istringstream lines(process.output);
  std::string word;
  std::int64_t n = 0;
  while (lines >> word >> n)
    if (word == "saved") run.lastReported = n;
  return run;
}

std::vector<std::string> temporaryFilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    if (name != flindle::SavedData::kFileName) names.push_back(name);
  }
  return names;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Kill moments by save steps since the start of the process: the early ones land before or
// during the first save.
class KilledMidSave : public ::testing::Test {
 protected:
  int nextSteps() { return steps_(random_); }
  std::string savedPath() const { return documents_.file(flindle::SavedData::kFileName); }

  TempDir documents_, resources_;  // no shipped defaults: the first record starts from built-in values
  std::mt19937 random_{20261223};
  std::uniform_int_distribution<int> steps_{0, 40};
};

TEST_F(KilledMidSave, TheSavedFileAlwaysHoldsTheOldOrTheNewWholeRecord) {
  constexpr int kKills = 300;
  std::int64_t onDisk = 0;  // the record number the file held after the previous kill
  int killsWithProgress = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    KilledRun run = runAndKill(documents_.path(), resources_.path(), nextSteps());
    if (HasFailure()) return;

    const std::string text = readFile(savedPath());
    if (onDisk == 0 && run.lastReported == 0 && text.empty()) continue;  // killed before its first save
    nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "kill " << kill << ": not one whole JSON object (" << text.size() << " bytes)";
    ASSERT_TRUE(saved.contains("appOpenNum") && saved["appOpenNum"].is_number_integer()) << "kill " << kill;
    const std::int64_t n = saved["appOpenNum"].get<std::int64_t>();
    ASSERT_EQ(saved, durability::recordNumber(n)) << "kill " << kill << ": record " << n << " is not whole";

    // Old: the last save that returned (or, with none this run, what was there before); new: the
    // next one, renamed into place just before the kill.
    const std::int64_t old = run.lastReported > 0 ? run.lastReported : onDisk;
    ASSERT_TRUE(n == old || n == old + 1) << "kill " << kill << ": holds record " << n << ", last saved " << old;
    if (n > onDisk) ++killsWithProgress;
    onDisk = n;
  }
  // The kills must have landed while saving, not only before the first save.
  EXPECT_GT(killsWithProgress, kKills / 2);
  EXPECT_GT(onDisk, kKills);
}

// A kill during a save leaves its temporary file behind (each save has its own); the next start-up
// removes it, so killed saves never fill the documents folder.
TEST_F(KilledMidSave, TemporaryFilesDoNotPileUp) {
  for (int kill = 0; kill < 60; ++kill) {
    runAndKill(documents_.path(), resources_.path(), nextSteps());
    if (HasFailure()) return;
    std::vector<std::string> temporary = temporaryFilesIn(documents_.path());
    ASSERT_LE(temporary.size(), 1u) << "kill " << kill << ": " << temporary.size() << " temporary files, e.g. "
                                    << temporary.front() << " and " << temporary.back();
  }
}

}  // namespace
