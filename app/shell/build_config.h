#pragma once
// The build record of an edition and the settings record, read from the editions data compiled
// into the program.
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_box.h"

namespace flindle {

// `version`: which store or device family this build is for.
struct BuildRecord {
  std::string appStore;
  std::string bundleID;
  std::string rateURL;
  std::string promoKitID;
};

struct AlertLinkValues {
  int frequency = 0;
  int iterations = 3;
  std::string title;
  std::string description;
  std::string yesButton;
  std::string noButton;
  std::string remindButton;
};

// `settingsLua`: the rating prompt's texts and the store-link affiliate records.
struct SettingsRecord {
  AlertLinkValues alertLinkValues;
  engine::JsonBox iTunes;
  engine::JsonBox googlePlay;
  // The affiliate record of the running edition, chosen at start-up; absent for editions without.
  std::optional<engine::JsonBox> appStore;
};

inline const std::vector<std::string>& editionNames() {
  static const std::vector<std::string> names = {"Google Play", "Amazon", "Amazon FTV", "iTunes", "Samsung", "Ouya"};
  return names;
}
bool isEditionName(const std::string& name);

// The records of a named edition (one of editionNames()); an unknown name gives "Google Play".
BuildRecord buildRecordFor(const std::string& edition);
SettingsRecord settingsRecord();
// The affiliate record an edition's store links use: iTunes, Google Play and Amazon have one.
std::optional<engine::Json> affiliateRecordFor(const SettingsRecord& settings, const std::string& appStore);
// The suffix for a country: its own entry, else the record's default, else nothing.
std::string affiliateSuffix(const engine::Json& record, const std::string& country);

}  // namespace flindle
