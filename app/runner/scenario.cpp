/*
 * Runs one App on the headless platform and lets a caller drive it step by step. The constructor
 * builds the app, hooks in observers and starts it; each observer appends to a list in memory and,
 * when there is a log, writes a JSON line as well. waitMs and frames move time by stepping the
 * app, and input goes to the engine between those steps.
 */
#include "app/runner/scenario.h"

#include "app/root/state_dump.h"
#include "app/runner/touchable.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle {
namespace {

// `loops` is written only for a play and `ms` only for a fade; an empty clip name is left out, so
// readers of the log must allow for missing keys.
engine::Json audioFields(const engine::AudioOperation& op) {
  engine::Json fields = engine::Json::object();
  fields["op"] = op.op;
  fields["channel"] = op.channel;
  if (!op.clip.empty()) fields["clip"] = op.clip;
  if (op.op == "play") fields["loops"] = op.loops;
  fields["volume"] = op.volume;
  if (op.op == "fade") fields["ms"] = op.ms;
  return fields;
}

}  // namespace

Scenario::Scenario(ScenarioSetup setup, std::ostream* log)
    : platform_(setup.device, setup.clockStartSeconds), stopRequest_(std::move(setup.stopRequest)) {
  // Replaces whatever insets the caller's options carried.
  setup.app.engine.safeInsets = {};
  app_ = std::make_unique<App>(platform_, setup.app);
  if (setup.diagnosticLog) app_->engine().diagnostics().setLogHandler(std::move(setup.diagnosticLog));
  if (log) log_ = std::make_unique<JsonLog>(*log, [this] { return app_->engine().nowMs(); });
  // The observers go in before start(), so what start-up does is recorded too. They hear only of
  // state changes, which is why the state at this point is logged and stored by hand.
  observe();
  if (log_) log_->write("state", {{"state", app_->currentState()}});
  states_.push_back(app_->currentState());
  app_->start();
}

// Defined here because the header only declares SoftwareCanvas, and unique_ptr needs the complete
// type to delete it.
Scenario::~Scenario() = default;

void Scenario::observe() {
  engine::Engine& engine = app_->engine();
  app_->setStateObserver([this](const std::string& state) {
    states_.push_back(state);
    if (log_) log_->write("state", {{"state", state}});
  });
  engine.mixer().setObserver([this](const engine::AudioOperation& op) {
    audio_.push_back(op);
    if (log_) log_->write("audio", audioFields(op));
  });
  engine.setURLObserver([this](const std::string& url) {
    urls_.push_back(url);
    if (log_) log_->write("url", {{"url", url}});
  });
  engine.alerts().setObserver([this](const engine::AlertRequest& request) {
    // The last member is left null: the record keeps only the title, message and buttons.
    alerts_.push_back({request.title, request.message, request.buttons, nullptr});
    if (log_)
      log_->write("alert", {{"title", request.title}, {"message", request.message}, {"buttons", request.buttons}});
  });
  engine.diagnostics().setMissingHandler([this](const std::string& path) {
    missing_.push_back(path);
    if (log_) log_->write("missing", {{"path", path}});
  });
}

void Scenario::waitMs(double ms) {
  if (ms <= 0) return;
  // Counts from the previous target, or from the clock if that is already past it. With frames of
  // 1/60 s, a wait of 10 from time 0 runs no frame; a second one sets the target to 20 and runs
  // one. The 1e-6 keeps rounding in the summed frame times from costing a frame that should just
  // fit.
  targetMs_ = std::max(targetMs_, engine().nowMs()) + ms;
  // Whole frames only; a remainder carries over to the next wait.
  while (engine().nowMs() + engine::Engine::kFrameMs <= targetMs_ + 1e-6) {
    if (stopRequest_ && !stopRequest_().empty()) return;
    app_->step();
  }
}

void Scenario::frames(int count) {
  for (int i = 0; i < count; ++i) app_->step();
  // Brings the target to the clock, so the next wait counts from here with no remainder carried
  // over.
  targetMs_ = engine().nowMs();
}

std::shared_ptr<engine::DisplayObject> Scenario::findTouchable(const std::string& name) const {
  return flindle::findTouchable(app_->engine().display(), name);
}

// The object only supplies the point: both touches go through the engine like any others, with no
// frame between them. True means that the object was found, not that it reacted.
bool Scenario::tap(const std::string& name, std::string& error) {
  auto object = findTouchable(name);
  if (!object) {
    error = "no visible, touchable object named \"" + name + "\"";
    return false;
  }
  engine::Point center = object->contentCenter();
  touch(center.x, center.y, engine::TouchPhase::Began);
  touch(center.x, center.y, engine::TouchPhase::Ended);
  return true;
}

bool Scenario::touch(float x, float y, engine::TouchPhase phase) {
  engine::TouchEvent event;
  event.phase = phase;
  event.x = x;
  event.y = y;
  return engine().touch(event);
}

bool Scenario::key(const std::string& keyName, int nativeKeyCode, const std::string& phase) {
  return engine().key({keyName, nativeKeyCode, phase});
}

bool Scenario::answerAlert(int index, std::string& error) {
  engine::Alerts& alerts = engine().alerts();
  if (!alerts.isShowing()) {
    error = "no alert on screen";
    return false;
  }
  if (!alerts.answer(index)) {
    error = "the alert has no button " + std::to_string(index);
    return false;
  }
  return true;
}

void Scenario::resize(int screenWidth, int screenHeight) {
  // The canvas is built for one area, so a changed area drops it and the next screenshot builds
  // another.
  if (engine().refit(screenWidth, screenHeight)) canvas_.reset();
}

bool Scenario::screenshot(const std::string& pngPath, std::string& error) {
  if (!canvas_) canvas_ = std::make_unique<engine::SoftwareCanvas>(engine().area(), platform_.fonts());
  canvas_->render(engine().display());
  if (!canvas_->savePng(pngPath)) {
    error = "could not write " + pngPath;
    return false;
  }
  return true;
}

engine::Json Scenario::dump() {
  engine::Json fields = dumpState(*app_);
  if (log_) log_->write("dump", fields);
  return fields;
}

}  // namespace flindle
