/*
 * Turns raw key events into "onFTVKey" events, going by the native key code and not by the name
 * the platform gave. On a TV box, a mapper and a listener are registered after a short delay: the
 * mapper rewrites the event in place, and the listener posts it. A blanked name is how the mapper
 * tells the listener to let a key pass, so the mapper has to run first.
 */
#include "app/remote/key_adapter.h"

#include "app/remote/post.h"
#include "engine/core/engine.h"
#include "engine/storage/json.h"

namespace flindle {

namespace {

// One row ties a key name to its code in each column, with kNone where a column has no such key. A
// name may have several rows, as "back" has for the Android codes 4 and 97.
struct KeyCodes {
  const char* name;
  int windows, macos, android;
};
constexpr int kNone = -1;
// Windows and macOS are the desktop simulator's keyboards: arrows, and letters standing in for
// the remote's other keys (S select, B back, M menu, R rewind, F fast forward, P play/pause).
constexpr KeyCodes kKeyCodes[] = {
    {"up", 38, 126, 19},
    {"down", 40, 125, 20},
    {"left", 37, 123, 21},
    {"right", 39, 124, 22},
    {"select", 83, 1, 23},
    {"back", 66, 11, 4},
    {"back", kNone, kNone, 97},  // the gamepad's B is the TV box's back
    {"menu", 77, 46, 82},
    {"mediaRewind", 82, 15, 89},
    {"mediaFastForward", 70, 3, 90},
    {"mediaPlayPause", 80, 35, 85},
    {"buttonA", kNone, kNone, 96},
    {"buttonX", kNone, kNone, 99},
    {"buttonY", kNone, kNone, 100},
};

int codeIn(const KeyCodes& entry, KeyCodeColumn column) {
  switch (column) {
    case KeyCodeColumn::Windows: return entry.windows;
    case KeyCodeColumn::MacOS: return entry.macos;
    case KeyCodeColumn::Android: return entry.android;
  }
  return kNone;
}

}  // namespace

KeyCodeColumn keyCodeColumnFor(const std::string& platformName) {
  if (platformName == "Win") return KeyCodeColumn::Windows;
  if (platformName == "Mac OS X") return KeyCodeColumn::MacOS;
  return KeyCodeColumn::Android;
}

std::optional<std::string> remoteKeyName(KeyCodeColumn column, int nativeKeyCode) {
  // kNone also fills the table's gaps, so without this check a missing code in the Windows column
  // would match the first gap and come out as "back".
  if (nativeKeyCode == kNone) return std::nullopt;
  for (const KeyCodes& entry : kKeyCodes)
    if (codeIn(entry, column) == nativeKeyCode) return std::string(entry.name);
  return std::nullopt;
}

bool normaliseRemoteKey(nlohmann::ordered_json& record, KeyCodeColumn column) {
  // A record whose code is absent or not an integer keeps kNone and is therefore treated as
  // unmapped.
  int code = kNone;
  if (record.contains("nativeKeyCode") && record["nativeKeyCode"].is_number_integer())
    code = record["nativeKeyCode"].get<int>();
  std::optional<std::string> name = remoteKeyName(column, code);
  if (!name) {
    record.erase("keyName");
    return false;
  }
  record["keyName"] = *name;
  // Only "down" becomes "began"; any other phase, or none at all, becomes "ended".
  const bool down = record.contains("phase") && record["phase"] == "down";
  record["phase"] = down ? "began" : "ended";
  for (const char* removed : {"isAltDown", "isCommandDown", "isCtrlDown", "isShiftDown", "descriptor", "name"})
    record.erase(removed);
  return true;
}

KeyAdapter::KeyAdapter(engine::Engine& engine, bool isTvBox)
    : engine_(engine), column_(keyCodeColumnFor(engine.device().platformName)) {
  if (!isTvBox) return;
  engine.timers().after(
      kListenAfterMs,
      [this] {
        listening_ = true;
        engine_.input().addKeyMapper([this](engine::KeyEvent& event) { mapRawKey(event); }, lifetime_);
        engine_.input().addKeyListener([this](const engine::KeyEvent& event) { return postMappedKey(event); },
                                       lifetime_);
      },
      lifetime_);
}

void KeyAdapter::mapRawKey(engine::KeyEvent& event) const {
  // The event goes through a JSON record so that it follows the same rules as normaliseRemoteKey.
  // In the Android column, code 97 with "down" leaves as "back" with "began", while code 24, which
  // has no row, gets an empty name and keeps its phase.
  nlohmann::ordered_json record = {
      {"name", "key"}, {"keyName", event.keyName}, {"nativeKeyCode", event.nativeKeyCode}, {"phase", event.phase}};
  const bool mapped = normaliseRemoteKey(record, column_);
  event.keyName = mapped ? record["keyName"].get<std::string>() : std::string();
  if (mapped) event.phase = record["phase"].get<std::string>();
}

bool KeyAdapter::postMappedKey(const engine::KeyEvent& event) {
  if (event.keyName.empty()) return false;  // a code the remote has no key for
  post(engine_, "onFTVKey",
       {{"keyName", event.keyName}, {"nativeKeyCode", event.nativeKeyCode}, {"phase", event.phase}});
  return true;
}

}  // namespace flindle
