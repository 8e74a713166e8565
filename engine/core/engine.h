#pragma once
// The platform the game runs on, one per app: clock, timers, tweens, frame listeners, display,
// input, named events, audio, storage, device services and the random generator. A frame runs in
// one fixed order: (input, fed by the backend before step), frame listeners, timers, tweens,
// video views, finished network requests, audio fades, then the backend draws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/frame_listeners.h"
#include "engine/anim/sequence.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/mixer.h"
#include "engine/base/diagnostics.h"
#include "engine/base/random.h"
#include "engine/core/platform.h"
#include "engine/display/content_area.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/storage/documents.h"
#include "engine/storage/resources.h"
#include "engine/system/alerts.h"
#include "engine/system/video_view.h"

namespace engine {

struct EngineOptions {
  std::string resourceDirectory;
  std::string documentsDirectory;
  SafeInsets safeInsets;
  NetworkOptions network;  // offline unless a server is given
  // Resources still on their way when the game starts (the browser loads some after the first
  // screen): not reported missing, and a clip among them is looked up again when played.
  std::vector<std::string> arrivingResources;
};

class Engine {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  Engine(Platform& platform, EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Advances one 1/60 s frame.
  void step();
  double nowMs() const { return nowMs_; }
  std::uint64_t frameCount() const { return frames_; }
  std::int64_t wallClockSeconds() const { return platform_.wallClockSeconds(nowMs_); }

  Platform& platform() { return platform_; }
  const DeviceInfo& device() const { return platform_.device(); }
  const ContentArea& area() const { return area_; }
  // The screen took a new size or shape (a turned phone, a resized page): the content area is
  // fitted to it in place and, when that changed anything, a "resize" event tells the game so it
  // can place again what hangs on the screen's edges. False when the area stayed as it was.
  bool refit(int screenWidth, int screenHeight);
  Diagnostics& diagnostics() { return diagnostics_; }
  const Resources& resources() const { return resources_; }
  const Documents& documents() const { return documents_; }
  Display& display() { return display_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  FrameListeners& frameListeners() { return frameListeners_; }
  // Starts a sequence on this engine's tweens and timers.
  SequenceHandle play(const Sequence& sequence, Owner owner) {
    return sequence.start(tweens_, timers_, std::move(owner));
  }
  Input& input() { return input_; }
  EventBus& events() { return events_; }
  Mixer& mixer() { return mixer_; }
  Random& random() { return random_; }
  Alerts& alerts() { return alerts_; }
  VideoViews& videos() { return videos_; }
  Network& network() { return network_; }

  // Touch and key entry points for backends: an alert on screen takes input first.
  bool touch(const TouchEvent& event);
  bool key(const KeyEvent& event);

  // Opens only links whose scheme is openable (https and http unless told more, case-blind);
  // any other (javascript:, file:, data:, intent:...) is dropped with a diagnostics note.
  void openURL(const std::string& url);
  // Adds a scheme ("market") the editions' own store links use.
  void allowURLScheme(const std::string& scheme);
  bool isOpenableURL(const std::string& url) const;
  // The scheme of a link, lower-cased; empty when it has none.
  static std::string urlScheme(const std::string& url);
  void setURLObserver(std::function<void(const std::string&)> observer) { urlObserver_ = std::move(observer); }

 private:
  Platform& platform_;
  Diagnostics diagnostics_;
  Resources resources_;
  Documents documents_;
  SafeInsets safeInsets_;
  ContentArea area_;
  Display display_;
  Timers timers_;
  Tweens tweens_;
  FrameListeners frameListeners_;
  Input input_;
  EventBus events_;
  Mixer mixer_;
  Random random_;
  Alerts alerts_;
  VideoViews videos_;
  Network network_;
  std::function<void(const std::string&)> urlObserver_;
  std::vector<std::string> openableSchemes_{"https", "http"};
  double nowMs_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
