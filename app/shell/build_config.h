#pragma once
// The build record of an edition and the settings record, read from the editions data compiled
// into the program.
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_box.h"

namespace flindle {

// What an edition does where editions differ, read where the behaviour is decided: no code
// compares store names. A field the editions data leaves out is false or empty.
struct EditionAbilities {
  bool tvBox = false;                    // always a TV box
  std::string tvBoxModelPrefix;          // a TV box when the device model starts with this
  bool remoteDriven = false;             // a cursor replaces touch on every device
  bool rawKeysToButtons = false;         // off a TV box the buttons take raw key events
  bool rawKeysToPlay = false;            // the cards, balloons and menu cursors take raw key events
  bool backKeyHandled = false;           // off a TV box the back key is taken, not left to the platform
  bool promoUpfront = false;             // the promotion upfront screen may greet a launch
  std::string promoUpfrontLink;          // the page it opens
  bool linkClickOneShot = false;         // a link's click plays on the one-shot player
  bool rateInParentsMenu = false;        // the parents menu has a rating link
  bool promoButtonFromSettings = false;  // the title's promotion button follows the kit's settings
  std::string affiliates;                // its store links' affiliate record in the settings; empty: none
};

// The one bundle built without promotion.
inline constexpr const char* kNoPromotionBundleID = "dar.ezuzariradez.izavadazirozivi";
// Whether a bundle runs the promotion kit and shows any promotion (the title's promotion button,
// the upfront offers, the privacy-policy link).
bool promotionRunsFor(const std::string& bundleID);

// `version`: which store or device family this build is for.
struct BuildRecord {
  std::string appStore;
  std::string bundleID;
  std::string rateURL;
  std::string promoKitID;
  EditionAbilities can;

  bool runsPromotion() const { return promotionRunsFor(bundleID); }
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

// The settings record of the build: the rating prompt's texts and the store-link affiliate records.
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
// The edition a typed name means, matched without regard to case and spaces ("amazon ftv",
// "GooglePlay"); nothing for a name that is no edition.
std::optional<std::string> editionNamed(const std::string& typed);

// The records of a named edition (one of editionNames()); an unknown name gives "Google Play".
BuildRecord buildRecordFor(const std::string& edition);
SettingsRecord settingsRecord();
// The affiliate record a named edition's store links use, if it has one.
std::optional<engine::Json> affiliateRecordFor(const SettingsRecord& settings, const std::string& edition);
// The suffix for a country: its own entry, else the record's default, else nothing.
std::string affiliateSuffix(const engine::Json& record, const std::string& country);

}  // namespace flindle
