#pragma once
// The saved record of switches and launch counters ("savedData.txt"), read once at start-up and
// written whole on every change. Members the program does not know keep their place.
#include <cstddef>

#include "engine/storage/documents.h"
#include "engine/storage/json.h"
#include "engine/storage/resources.h"

namespace flindle {

// showPromoUpfront: a launch number, true (every fifth launch) or false (never again).
struct PromoUpfront {
  enum class Kind { Unset, AtLaunch, EveryFifthLaunch, Never };
  Kind kind = Kind::Unset;
  double launch = 0;  // for AtLaunch
};

class SavedData {
 public:
  static constexpr const char* kFileName = "savedData.txt";
  static constexpr const char* kDefaultsName = "parentsDefaults.txt";
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  SavedData(const engine::Documents& documents, const engine::Resources& resources);

  // The saved file when it holds a JSON object, else the shipped defaults, else built-in values.
  // Afterwards the four switches and the two counters are always present.
  void load();
  // Writes the whole record; false when it could not be written, the record staying in memory
  // and the previous file untouched.
  bool save();

  engine::Json& record() { return record_; }
  const engine::Json& record() const { return record_; }

  bool has(const char* key) const;
  // True only for a JSON true.
  bool isOn(const char* key) const;
  // A JSON number, or text holding one ("3"); anything else gives fallback.
  double number(const char* key, double fallback = 0) const;
  // Whole numbers are stored as JSON integers. A value that is not finite is not stored.
  void setNumber(const char* key, double value);
  void setBool(const char* key, bool value);
  PromoUpfront promoUpfront() const;

 private:
  void fillRequiredMembers();

  engine::Documents documents_;
  engine::Resources resources_;
  engine::Json record_ = engine::Json::object();
};

}  // namespace flindle
