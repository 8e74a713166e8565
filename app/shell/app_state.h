#pragma once
// Everything the subsystems share: the engine, the records, the shared values, the screen
// director and the shared chrome. The App is one; each subsystem sees it through its folder's
// narrow interface, which adds only the subsystems that folder may reach.
#include <string>

#include "app/shell/build_config.h"
#include "app/shell/chrome.h"
#include "app/shell/saved_data.h"
#include "app/shell/screen_director.h"
#include "app/shell/shared_state.h"
#include "engine/core/engine.h"

namespace flindle {

class AppState {
 public:
  AppState(engine::Platform& platform, const engine::EngineOptions& options);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  engine::Engine& engine() { return engine_; }
  const engine::Engine& engine() const { return engine_; }

  // A cursor replaces touch, and there are no parents area, promotion or upfront screens.
  bool isRemoteDriven() const { return deviceFlags.isTvBox || version.can.remoteDriven; }

  // `currentState`: the name of the screen up, as the runner prints it.
  std::string currentState() const { return director.currentName(); }

  // Shared values, one group per subsystem.
  SavedData savedData;
  BuildRecord version;
  SettingsRecord buildSettings;
  DeviceFlags deviceFlags;
  std::string bodyFont;  // the font of every text line
  bool promoEnabled = true;
  bool appStart = false;
  int showRateOnStart = 0;
  int showPromoOnStart = 0;
  engine::ImageRef bg;
  engine::SoundRef introMenuSound;
  ScreenGeometry geometry;
  ScreenDirector director;
  ScreenState screen;
  Chrome chrome;
  DisplayGroups groups;

 protected:
  ~AppState() = default;

 private:
  engine::Engine engine_;
};

}  // namespace flindle
