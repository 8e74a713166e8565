#pragma once
// What every subsystem shares: the engine, the records, the device facts, the screen's geometry,
// the screen director, the shared chrome and the body font. State one subsystem gives meaning to
// lives in that subsystem, reached through its folder's narrow interface. The App is one; each
// subsystem sees it through the interface of its folder, which adds only what that folder may reach.
#include <string>

#include "app/shell/build_config.h"
#include "app/shell/chrome.h"
#include "app/shell/device_flags.h"
#include "app/shell/saved_data.h"
#include "app/shell/screen_director.h"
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

  // The saved switches and launch counters: the parents menu, the sounds, the title and the
  // offers read and write them.
  SavedData savedData;
  // The build and settings records: what the edition does, read wherever editions differ.
  BuildRecord version;
  SettingsRecord buildSettings;
  // Facts decided once while loading that every screen's input depends on.
  DeviceFlags deviceFlags;
  // The font of every text line, chosen by platform.
  std::string bodyFont;
  // The screen's edges and the panel's rests: every screen places itself by them.
  ScreenGeometry geometry;
  // Which screen is up and whether input is open: every screen and input path asks.
  ScreenDirector director;
  // The coloured panel, the back button and the remote cursors, which every screen moves.
  Chrome chrome;

 protected:
  ~AppState() = default;

 private:
  engine::Engine engine_;
};

}  // namespace flindle
