#include "app/shell/saved_data.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace flindle {

namespace {

constexpr const char* kSwitches[] = {"enableSounds", "enableMusic", "enableVoice", "enablePromo"};
constexpr const char* kCounters[] = {"appOpenNum", "showPopupAt"};
constexpr const char* kLastGame = "lastGame";
constexpr const char* kLastRange = "lastGameRange";
constexpr const char* kLastMode = "lastGameMode";

// Used when neither the saved file nor the shipped defaults yield an object.
engine::Json builtInDefaults() {
  engine::Json defaults = engine::Json::object();
  for (const char* key : kSwitches) defaults[key] = true;
  for (const char* key : kCounters) defaults[key] = 0;
  return defaults;
}

std::optional<engine::Json> readObject(const std::string& path) {
  std::string text;
  if (path.empty() || !engine::readWholeFile(path, text, SavedData::kMaxFileBytes)) return std::nullopt;
  return engine::parseJsonObject(text);
}

// Text is read as a number the way a script's tonumber would: surrounding blanks allowed, the
// whole text must be the number.
std::optional<double> numberFromText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

std::optional<double> numberOf(const engine::Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return numberFromText(value.get<std::string>());
  return std::nullopt;
}

const engine::Json* member(const engine::Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

}  // namespace

SavedData::SavedData(const engine::Documents& documents, const engine::Resources& resources)
    : documents_(documents), resources_(resources) {}

void SavedData::load() {
  documents_.removeStaleTemporaries();
  const std::string path = documents_.path(kFileName);
  if (auto saved = readObject(path)) {
    record_ = std::move(*saved);
  } else {
    int error = 0;
    engine::PathKind kind = engine::pathKind(path, &error);
    if (kind == engine::PathKind::Unreachable) {
      note("saved record " + path + " cannot be reached: " + engine::fileErrorWords(error));
    } else if (kind != engine::PathKind::Missing) {
      note("saved record " + path +
           " cannot be read (too large, damaged or not a regular file); it will be kept aside");
    }
    if (auto defaults = readObject(resources_.find(kDefaultsName))) {
      record_ = std::move(*defaults);
    } else {
      record_ = builtInDefaults();
    }
  }
  fillRequiredMembers();
  countedOnDisk_ = number("appOpenNum");
}

void SavedData::fillRequiredMembers() {
  auto switchMissing = [&](const char* key) {
    const engine::Json* value = member(record_, key);
    return !value || !value->is_boolean();
  };
  auto counterMissing = [&](const char* key) {
    const engine::Json* value = member(record_, key);
    return !value || !numberOf(*value);
  };
  bool anyMissing = false;
  for (const char* key : kSwitches) anyMissing = anyMissing || switchMissing(key);
  for (const char* key : kCounters) anyMissing = anyMissing || counterMissing(key);
  if (!anyMissing) return;

  // Members that are there but of the wrong kind are given a usable value in place; none is removed.
  engine::Json builtIn = builtInDefaults();
  engine::Json shipped = readObject(resources_.find(kDefaultsName)).value_or(engine::Json::object());
  for (const char* key : kSwitches) {
    if (!switchMissing(key)) continue;
    const engine::Json* value = member(shipped, key);
    record_[key] = value && value->is_boolean() ? *value : builtIn[key];
  }
  for (const char* key : kCounters) {
    if (!counterMissing(key)) continue;
    const engine::Json* value = member(shipped, key);
    if (value && numberOf(*value)) {
      setNumber(key, *numberOf(*value));
    } else {
      record_[key] = builtIn[key];
    }
  }
}

bool SavedData::save() {
  // A documents directory that is not there yet is created; any other failure is only reported.
  engine::makeDirectories(documents_.directory());
  engine::FolderLock lock(documents_.directory());
  const std::string path = documents_.path(kFileName);
  auto notSaved = [&](const std::string& why) {
    note("saved record " + path + " not saved: " + why + "; the change is kept for the next save");
    return false;
  };
  std::optional<engine::Json> onDisk = readObject(path);
  // A record there that will not be read, found at launch or put there since, is never saved
  // over: it is kept aside first. (One this program wrote is always read back.)
  if (!onDisk && engine::pathKind(path) != engine::PathKind::Missing &&
      engine::pathKind(path) != engine::PathKind::Unreachable) {
    int error = 0;
    std::string kept = engine::keepAside(path, kKeptAsideSuffix, &error);
    if (kept.empty()) {
      note("saved record " + path + " could not be kept aside (" + engine::fileErrorWords(error) +
           "); it is left as it is and not saved over");
      return false;
    }
    note("saved record " + path + " kept aside as " + kept);
  }
  // Read-modify-write of the launch counter: this program's own changes land on the value on disk.
  if (onDisk) {
    const engine::Json* value = member(*onDisk, "appOpenNum");
    std::optional<double> stored = value ? numberOf(*value) : std::nullopt;
    if (stored) setNumber("appOpenNum", *stored + (number("appOpenNum") - countedOnDisk_));
  }
  const std::string encoded = engine::encodeJson(record_);
  // Written, it would be refused at the next launch and the defaults taken in its place.
  if (encoded.size() > kMaxFileBytes) return notSaved("the record has grown past the size it is read at");
  int error = 0;
  if (!engine::writeFileAtomicallyLocked(path, encoded, &error)) return notSaved(engine::fileErrorWords(error));
  countedOnDisk_ = number("appOpenNum");
  return true;
}

bool SavedData::saveOverReplaced(double counted) {
  countedOnDisk_ = counted;
  return save();
}

std::optional<double> SavedData::launchCountIn(const std::string& text) {
  if (text.size() > kMaxFileBytes) return std::nullopt;
  std::optional<engine::Json> record = engine::parseJsonObject(text);
  const engine::Json* value = record ? member(*record, "appOpenNum") : nullptr;
  return value ? numberOf(*value) : std::nullopt;
}

bool SavedData::has(const char* key) const { return member(record_, key) != nullptr; }

bool SavedData::isOn(const char* key) const {
  const engine::Json* value = member(record_, key);
  return value && value->is_boolean() && value->get<bool>();
}

double SavedData::number(const char* key, double fallback) const {
  const engine::Json* value = member(record_, key);
  if (!value) return fallback;
  return numberOf(*value).value_or(fallback);
}

void SavedData::setNumber(const char* key, double value) {
  if (!std::isfinite(value)) return;
  if (!record_.is_object()) record_ = engine::Json::object();
  // Integers stay integers in the file ("3", never "3.0") as long as a double holds them exactly.
  constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
  if (value == std::trunc(value) && std::fabs(value) <= kExactIntegerLimit) {
    record_[key] = static_cast<std::int64_t>(value);
  } else {
    record_[key] = value;
  }
}

void SavedData::setBool(const char* key, bool value) {
  if (!record_.is_object()) record_ = engine::Json::object();
  record_[key] = value;
}

PromoUpfront SavedData::promoUpfront() const {
  const engine::Json* value = member(record_, "showPromoUpfront");
  if (!value) return {};
  if (value->is_boolean())
    return {value->get<bool>() ? PromoUpfront::Kind::EveryFifthLaunch : PromoUpfront::Kind::Never, 0};
  if (auto launch = numberOf(*value)) return {PromoUpfront::Kind::AtLaunch, *launch};
  // Anything else is treated as never decided, which the upfront decision then overwrites.
  return {};
}

std::optional<LastGame> SavedData::lastGame() const {
  auto text = [&](const char* key) -> std::optional<std::string> {
    const engine::Json* value = member(record_, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
  };
  const auto game = text(kLastGame), mode = text(kLastMode);
  if (!game || !mode) return std::nullopt;
  std::optional<int> range;
  const engine::Json* value = member(record_, kLastRange);
  if (value && value->is_number_integer()) range = value->get<int>();
  return LastGame{*game, range, *mode};
}

void SavedData::setLastGame(const LastGame& game) {
  if (!record_.is_object()) record_ = engine::Json::object();
  record_[kLastGame] = game.game;
  if (game.range) setNumber(kLastRange, *game.range);
  record_[kLastMode] = game.mode;
}

// Every member but record_, which then refers to this copy's own box.
SavedData::SavedData(const SavedData& other)
    : documents_(other.documents_),
      log_(other.log_),
      countedOnDisk_(other.countedOnDisk_),
      resources_(other.resources_),
      box_(other.box_) {}

}  // namespace flindle
