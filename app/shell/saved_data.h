#pragma once
// The saved record of switches and launch counters ("savedData.txt"), read once at start-up and
// written whole on every change. Members the program does not know keep their place.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/storage/documents.h"
#include "engine/storage/json_box.h"
#include "engine/storage/resources.h"

namespace flindle {

// showPromoUpfront: a launch number, true (every fifth launch) or false (never again).
struct PromoUpfront {
  enum class Kind { Unset, AtLaunch, EveryFifthLaunch, Never };
  Kind kind = Kind::Unset;
  double launch = 0;  // for AtLaunch
};

// The choices of the last game started, kept so that the title can offer it again in one tap:
// the game's name as the table of games gives it, its range, and its mode ("show me", "traditional").
struct LastGame {
  std::string game;
  std::optional<int> range;  // numbers games only
  std::string mode;
};

class SavedData {
 public:
  static constexpr const char* kFileName = "savedData.txt";
  static constexpr const char* kDefaultsName = "parentsDefaults.txt";
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  // A record that is there but will not be read is renamed to "savedData.txt.unread" (".2"...)
  // before a save replaces it.
  static constexpr const char* kKeptAsideSuffix = ".unread";

  SavedData(const engine::Documents& documents, const engine::Resources& resources);
  // Written out because record_ must refer to the copy's own box: a new member goes in it too.
  SavedData(const SavedData& other);
  SavedData& operator=(const SavedData&) = delete;

  // The saved file when it holds a JSON object, else the shipped defaults, else built-in values.
  // Afterwards the four switches and the two counters are always present. Temporaries of killed
  // saves are removed first.
  void load();
  // Writes the whole record; false when it could not be written, the record staying in memory
  // and the previous file untouched. Under the documents folder's lock the record on disk is read
  // again and the changes this program made to appOpenNum are added to the value found there, so
  // copies of the program running together each count their launch. A record found there that
  // will not be read (larger than kMaxFileBytes, not a JSON object, not a regular file), whether
  // it was there at launch or was put there since, is kept aside first.
  bool save();
  // The record on disk was replaced by another writer's that this program learns of only later (a
  // second browser tab): saves again, this program's launches counted since the disk held `counted`
  // added to the value now there.
  bool saveOverReplaced(double counted);
  // The launch count of a record's text, read as load() reads it; empty when it would not be read.
  static std::optional<double> launchCountIn(const std::string& text);
  // Where notes for --verbose go (keeping a record aside, why a save did not happen).
  void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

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
  // Empty until a game has been started (a record from before this was kept reads so too), or
  // when a member is not of its kind. Whether the choices name a game is the menus' to judge.
  std::optional<LastGame> lastGame() const;
  void setLastGame(const LastGame& game);

 private:
  void fillRequiredMembers();
  void note(const std::string& line) const {
    if (log_) log_(line);
  }

  engine::Documents documents_;
  std::function<void(const std::string&)> log_;
  double countedOnDisk_ = 0;         // appOpenNum as last read from or written to the file
  engine::Resources resources_;
  engine::JsonBox box_;
  engine::Json& record_ = *box_;  // the record itself, boxed so this header need not parse JSON
};

}  // namespace flindle
