#pragma once
// The TV box's key adapter: every raw key becomes the one normalised event "onFTVKey",
// named by its native key code in the convention of the platform, with the phases "began" and
// "ended" that touches have. Mapped keys are claimed, so Back never leaves the app; other keys
// (volume…) are left to the platform.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/lifetime.h"
#include "engine/input/key_event.h"

namespace engine {
class Engine;
}

namespace flindle {

// Whose native key codes arrive: Windows virtual keys, macOS virtual keys, or Android key codes
// (the TV box itself, and any platform that is neither "Win" nor "Mac OS X").
enum class KeyCodeColumn { Windows, MacOS, Android };

KeyCodeColumn keyCodeColumnFor(const std::string& platformName);
// The normalised key name of a native code, or nothing when the column has no key for it.
std::optional<std::string> remoteKeyName(KeyCodeColumn column, int nativeKeyCode);

// Rewrites a raw key record ("keyName", "nativeKeyCode", "phase", and whatever else the platform
// put in it) into the fields of "onFTVKey"; false, with only `keyName` dropped, for an unmapped code.
bool normaliseRemoteKey(nlohmann::ordered_json& record, KeyCodeColumn column);

class KeyAdapter {
 public:
  // Keys of the first moments after start-up are left alone while the app is still loading.
  static constexpr double kListenAfterMs = 100;

  // Reads the platform and the TV flag once; listens from kListenAfterMs on, on a TV box only.
  KeyAdapter(engine::Engine& engine, bool isTvBox);

  bool isListening() const { return listening_; }
  KeyCodeColumn column() const { return column_; }
  // The input's mapper: names a raw key by its native code, or blanks the name of an unmapped one.
  void mapRawKey(engine::KeyEvent& event) const;
  // A mapped key is posted as "onFTVKey" and claimed.
  bool postMappedKey(const engine::KeyEvent& event);

 private:
  engine::Engine& engine_;
  KeyCodeColumn column_;
  bool listening_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
