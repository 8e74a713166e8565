/*
 * Connects one handler to the key source its edition or device calls for, and holds the test for
 * what counts as a press. Either source is registered under the same lifetime, so resetting that
 * is enough to remove it.
 */
#include "app/remote/key_route.h"

#include "app/game/game_services.h"
#include "engine/input/event.h"

namespace flindle {

bool isRemotePress(const GameServices& app, const RemoteKey& key) {
  if (!app.director.inputOpen()) return false;
  if (key.phase == "began") return true;
  // Releases, "ended" or "up", fail both tests. The exception for "menu" applies to raw keys only.
  return !key.keyName.empty() && key.phase == "down" && key.keyName != "menu";
}

void KeyRoute::install() {
  if (installed_) return;
  engine::Engine& engine = app_.engine();
  if (app_.version.can.rawKeysToPlay) {
    engine.input().addKeyListener(
        [this](const engine::KeyEvent& key) {
          // Returning false leaves the key unclaimed for the handlers that come after.
          handler_({key.keyName, key.phase});
          return false;
        },
        lifetime_);
  } else if (app_.deviceFlags.isTvBox) {
    engine.events().add(
        "onFTVKey",
        [this](const engine::Event& event) {
          handler_({event.fields.value("keyName", std::string()), event.fields.value("phase", std::string())});
          return false;
        },
        lifetime_);
  } else {
    return;
  }
  installed_ = true;
}

void KeyRoute::remove() {
  lifetime_.reset();
  installed_ = false;
}

}  // namespace flindle
