#pragma once
// A native-style alert: a title, a message and ordered buttons, drawn over everything without
// stopping the event loop, answered by touch or keys (or by a script through answer()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/input/key_event.h"

namespace engine {

class Display;
class Diagnostics;

struct AlertRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::function<void(int buttonIndex)> onComplete;  // 1-based; 0 when dismissed without a choice
};

class Alerts {
 public:
  Alerts(Display& display, Group& overlay) : display_(display), overlay_(overlay) {}

  // Shows the alert; an alert already showing is replaced (answered with 0).
  void show(AlertRequest request);
  bool isShowing() const { return static_cast<bool>(current_); }
  const AlertRequest* current() const { return current_.get(); }
  // Chooses a button (1-based); false when no alert shows or the index is out of range.
  bool answer(int buttonIndex);
  void dismiss() { answer(0); }
  // Arrow keys move the highlighted button, ringed from the first one, enter/select/buttonA choose, back
  // (Escape, Backspace, a controller's B) dismisses. True when it used the key.
  bool key(const KeyEvent& event);
  // The screen was refitted: an alert on screen is built again, so its backdrop covers the new
  // screen, with the same button highlighted.
  void refit();

  void setObserver(std::function<void(const AlertRequest&)> observer) { observer_ = std::move(observer); }

 private:
  void build();
  void highlight();
  Display& display_;
  Group& overlay_;
  std::unique_ptr<AlertRequest> current_;
  std::shared_ptr<Group> view_;
  std::vector<std::shared_ptr<DisplayObject>> buttonViews_;
  std::shared_ptr<DisplayObject> focusRing_;  // around the highlighted button once a key has moved it
  int focused_ = 1;
  bool keyed_ = false;
  std::function<void(const AlertRequest&)> observer_;
};

}  // namespace engine
