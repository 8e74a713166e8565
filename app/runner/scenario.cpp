#include "app/runner/scenario.h"

#include <cmath>

#include "app/game/card_dump.h"
#include "app/runner/touchable.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle {
namespace {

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

void collectVisible(const engine::Group& group, engine::Json& objects, engine::Json& texts) {
  for (const auto& child : group.children()) {
    if (!child->isVisible) continue;
    engine::Point center = child->contentCenter();
    if (!child->name.empty()) {
      engine::Json object = engine::Json::object();
      object["name"] = child->name;
      object["id"] = child->id;
      object["x"] = std::round(center.x * 100) / 100;
      object["y"] = std::round(center.y * 100) / 100;
      object["alpha"] = std::round(child->alphaInTree() * 1000) / 1000;
      objects.push_back(object);
    }
    if (child->kind() == engine::ObjectKind::Text) {
      engine::Json text = engine::Json::object();
      text["text"] = static_cast<const engine::Text&>(*child).text();
      text["x"] = std::round(center.x * 100) / 100;
      text["y"] = std::round(center.y * 100) / 100;
      texts.push_back(text);
    }
    if (child->kind() == engine::ObjectKind::Group)
      collectVisible(static_cast<const engine::Group&>(*child), objects, texts);
  }
}

}  // namespace

Scenario::Scenario(ScenarioSetup setup, std::ostream* log) : platform_(setup.device, setup.clockStartSeconds) {
  setup.app.engine.safeInsets = {};
  app_ = std::make_unique<App>(platform_, setup.app);
  if (setup.diagnosticLog) app_->engine().diagnostics().setLogHandler(std::move(setup.diagnosticLog));
  if (log) log_ = std::make_unique<JsonLog>(*log, [this] { return app_->engine().nowMs(); });
  observe();
  if (log_) log_->write("state", {{"state", app_->currentState()}});
  states_.push_back(app_->currentState());
  app_->start();
}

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
  targetMs_ = std::max(targetMs_, engine().nowMs()) + ms;
  // Whole frames only; a remainder carries over to the next wait.
  while (engine().nowMs() + engine::Engine::kFrameMs <= targetMs_ + 1e-6) app_->step();
}

void Scenario::frames(int count) {
  for (int i = 0; i < count; ++i) app_->step();
  targetMs_ = engine().nowMs();
}

std::shared_ptr<engine::DisplayObject> Scenario::findTouchable(const std::string& name) const {
  return flindle::findTouchable(app_->engine().display(), name);
}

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
  engine::Json fields = engine::Json::object();
  fields["state"] = app_->currentState();
  fields["buttonsActive"] = app_->director.inputOpen();
  engine::Json objects = engine::Json::array(), texts = engine::Json::array();
  const engine::Display& display = engine().display();
  collectVisible(*display.rootRef(), objects, texts);
  collectVisible(*display.overlayRef(), objects, texts);
  fields["objects"] = std::move(objects);
  fields["texts"] = std::move(texts);
  fields["cards"] = dumpCards(*app_);
  fields["balloons"] = dumpBalloons(*app_);
  if (log_) log_->write("dump", fields);
  return fields;
}

}  // namespace flindle
