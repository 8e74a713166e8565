#pragma once
// Drives one app on the headless backend: advance virtual time, tap objects by name, touch points,
// press keys, answer alerts, take screenshots and read back state. The script runner and the
// in-process tests use it alike; everything observable is also kept in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/root/app.h"
#include "app/runner/json_log.h"
#include "engine/backend/headless/headless_platform.h"

namespace engine {
class SoftwareCanvas;
}

namespace flindle {

struct ScenarioSetup {
  AppOptions app;
  engine::DeviceInfo device;
  std::int64_t clockStartSeconds = 1700000000;
  // Where the engine's diagnostic notes go (--verbose: stderr); nowhere when empty.
  std::function<void(const std::string&)> diagnosticLog;
  // Asked between the frames of a wait: empty while the run may go on, else why it must stop (the
  // runner's SIGTERM and SIGINT); a wait then ends at once.
  std::function<std::string()> stopRequest;
};

class Scenario {
 public:
  explicit Scenario(ScenarioSetup setup, std::ostream* log = nullptr);
  ~Scenario();

  App& app() { return *app_; }
  engine::Engine& engine() { return app_->engine(); }

  void waitMs(double ms);
  // Why the run must stop, or empty (see ScenarioSetup::stopRequest).
  std::string stopRequest() const { return stopRequest_ ? stopRequest_() : std::string(); }
  void frames(int count);
  // A touch began then ended at the centre of the topmost visible, touchable object so named.
  bool tap(const std::string& name, std::string& error);
  bool touch(float x, float y, engine::TouchPhase phase);
  bool key(const std::string& keyName, int nativeKeyCode, const std::string& phase);
  bool answerAlert(int index, std::string& error);
  // The device's screen takes a new size, as a turned phone's does; screenshots follow it.
  void resize(int screenWidth, int screenHeight);
  bool screenshot(const std::string& pngPath, std::string& error);
  engine::Json dump();

  // What the app did, in order.
  const std::vector<std::string>& states() const { return states_; }
  const std::vector<engine::AudioOperation>& audio() const { return audio_; }
  const std::vector<std::string>& urls() const { return urls_; }
  const std::vector<engine::AlertRequest>& alerts() const { return alerts_; }
  const std::vector<std::string>& missing() const { return missing_; }
  JsonLog* log() { return log_.get(); }

  // The topmost visible object with this name that takes touches, or null.
  std::shared_ptr<engine::DisplayObject> findTouchable(const std::string& name) const;

 private:
  void observe();
  engine::HeadlessPlatform platform_;
  std::unique_ptr<App> app_;
  std::unique_ptr<JsonLog> log_;
  std::unique_ptr<engine::SoftwareCanvas> canvas_;
  std::function<std::string()> stopRequest_;
  double targetMs_ = 0;
  std::vector<std::string> states_;
  std::vector<engine::AudioOperation> audio_;
  std::vector<std::string> urls_;
  std::vector<engine::AlertRequest> alerts_;
  std::vector<std::string> missing_;
};

}  // namespace flindle
