/*
 * Builds the edition and settings records from JSON compiled into the program. The document is
 * parsed once, and the builders copy texts and switches out through text() and flag(), which give
 * an empty string or false for a field that is absent or of another kind. buildRecordFor answers
 * an unknown name with Google Play, while affiliateRecordFor turns such a name away.
 */
#include "app/shell/build_config.h"

#include <algorithm>
#include <cctype>

#include "app/shell/editions_data.h"
#include "engine/storage/json.h"

namespace flindle {
namespace {

// Text that does not parse to an object leaves an empty document, so lookups end in their
// defaults: buildRecordFor then gives appStore "Google Play" and nothing else set.
const engine::Json& editionsDocument() {
  // Parsed once per process from text compiled into the program; never changes afterwards.
  static const engine::Json document = engine::parseJsonObject(kEditionsJson).value_or(engine::Json::object());
  return document;
}

std::string text(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON true counts: 1 or "true" reads as false.
bool flag(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

EditionAbilities abilitiesFrom(const engine::Json& can) {
  EditionAbilities a;
  a.tvBox = flag(can, "tvBox");
  a.tvBoxModelPrefix = text(can, "tvBoxModelPrefix");
  a.remoteDriven = flag(can, "remoteDriven");
  a.rawKeysToButtons = flag(can, "rawKeysToButtons");
  a.rawKeysToPlay = flag(can, "rawKeysToPlay");
  a.backKeyHandled = flag(can, "backKeyHandled");
  a.promoUpfront = flag(can, "promoUpfront");
  a.promoUpfrontLink = text(can, "promoUpfrontLink");
  a.linkClickOneShot = flag(can, "linkClickOneShot");
  a.rateInParentsMenu = flag(can, "rateInParentsMenu");
  a.promoButtonFromSettings = flag(can, "promoButtonFromSettings");
  a.affiliates = text(can, "affiliates");
  return a;
}

}  // namespace

bool isEditionName(const std::string& name) {
  const auto& names = editionNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Both sides are folded, so "amazon ftv" and "Amazon FTV" meet as "amazonftv". The result is the
// list's own spelling, which isEditionName needs because it matches exactly.
std::optional<std::string> editionNamed(const std::string& typed) {
  auto folded = [](const std::string& name) {
    std::string out;
    // Unsigned, because isspace and tolower are undefined for negative char values.
    for (unsigned char c : name)
      if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
  };
  const std::string wanted = folded(typed);
  for (const std::string& name : editionNames())
    if (folded(name) == wanted) return name;
  return std::nullopt;
}

// An empty bundleID differs from the excluded one, so a record without one runs promotion.
bool promotionRunsFor(const std::string& bundleID) { return bundleID != kNoPromotionBundleID; }

BuildRecord buildRecordFor(const std::string& edition) {
  const engine::Json& editions = editionsDocument().value("editions", engine::Json::object());
  std::string name = editions.contains(edition) ? edition : "Google Play";
  const engine::Json& record = editions.value(name, engine::Json::object());
  // Filled by position: the order must follow BuildRecord's members, and two swapped strings would
  // still compile.
  BuildRecord result{text(record, "appStore"), text(record, "bundleID"), text(record, "rateURL"),
                     text(record, "promoKitID"), abilitiesFrom(record.value("can", engine::Json::object()))};
  if (result.appStore.empty()) result.appStore = name;
  return result;
}

SettingsRecord settingsRecord() {
  SettingsRecord settings;
  const engine::Json& document = editionsDocument().value("settings", engine::Json::object());
  const engine::Json& alert = document.value("alertLinkValues", engine::Json::object());
  settings.alertLinkValues.frequency = alert.value("frequency", 0);
  settings.alertLinkValues.iterations = alert.value("iterations", 3);
  settings.alertLinkValues.title = text(alert, "title");
  settings.alertLinkValues.description = text(alert, "description");
  settings.alertLinkValues.yesButton = text(alert, "yesButton");
  settings.alertLinkValues.noButton = text(alert, "noButton");
  settings.alertLinkValues.remindButton = text(alert, "remindButton");
  settings.iTunes = document.value("iTunes", engine::Json::object());
  settings.googlePlay = document.value("googlePlay", engine::Json::object());
  // appStore is still unset here, since the choice depends on the edition, which
  // affiliateRecordFor takes.
  return settings;
}

std::optional<engine::Json> affiliateRecordFor(const SettingsRecord& settings, const std::string& edition) {
  // Must come before buildRecordFor, which would give an unknown name Google Play's affiliates.
  if (!isEditionName(edition)) return std::nullopt;
  const std::string affiliates = buildRecordFor(edition).can.affiliates;
  if (affiliates == "iTunes") return *settings.iTunes;
  if (affiliates == "googlePlay") return *settings.googlePlay;
  return std::nullopt;
}

std::string affiliateSuffix(const engine::Json& record, const std::string& country) {
  auto affiliates = record.find("affiliates");
  if (affiliates == record.end() || !affiliates->is_object()) return {};
  auto own = affiliates->find(country);
  // A country entry that is not text is passed over for the default, but an empty text is returned
  // as it is.
  if (own != affiliates->end() && own->is_string()) return own->get<std::string>();
  return text(*affiliates, "default");
}

}  // namespace flindle
