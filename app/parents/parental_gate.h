#pragma once
// The parental gate: a panel with three random digits spelled out as words and a keypad on which
// they must be typed in order. It stands in front of everything meant for parents; passing it
// continues to the destination it was opened towards, a touch outside the panel returns
// to the screen it was opened from.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/shell/gate_destination.h"
#include "app/shell/screen_contract.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/display/touch_event.h"

namespace flindle {

class ParentsServices;

class ParentalGate final : public ScreenContract {
 public:
  static constexpr double kFadeMs = 1100;
  static constexpr double kSceneDelayMs = 500;
  static constexpr double kCancelReactivateMs = 400;
  static constexpr int kClickChannel = 8;
  static constexpr int kAnswerChannel = 10;
  static constexpr float kGoneAlpha = 0.5f / 255;  // under half a step of an 8-bit colour
  // The area a backdrop touch must leave to cancel, relative to the centre: a little inside the
  // frame, so its outer border and the close mark cancel, and around every key of the keypad.
  static constexpr float kCancelLeft = -180, kCancelRight = 180, kCancelTop = -140, kCancelBottom = 150;

  explicit ParentalGate(ParentsServices& app) : app_(app) {}

  // Builds the backdrop and the panel, hidden, in front of everything built so far.
  void initParentalGate();
  // Made once while loading, in drawing order with the other screens' groups.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  // Opens the gate towards where passing it leads (`nextScene`).
  void openParentalGate(GateDestination towards);
  bool parentalGateTouched(const engine::TouchEvent& event);
  void closeParentalGate();
  void goToScene(GateDestination destination);

  bool isOpen() const { return open_; }
  // Whether the gate is out of sight: never made, or faded out. The last frames of its fade-out
  // are a hair above zero, so a gate too faint to change a pixel already counts as gone.
  bool isHidden() const { return !group_ || group_->alpha < kGoneAlpha; }
  // Where the gate last opened leads once passed.
  GateDestination destination() const { return nextScene_; }
  const std::array<int, 3>& gateRandomNumbers() const { return gateRandomNumbers_; }
  int gateShakeNum() const { return gateShakeNum_; }
  const engine::ImageRef& gateBG() const { return gateBG_; }
  static bool cancels(float dx, float dy) {
    return dx < kCancelLeft || dx > kCancelRight || dy < kCancelTop || dy > kCancelBottom;
  }

  // The keypad in reading order, two rows of five: where the remote's ring moves.
  std::vector<CursorTarget> cursorTargets() override;
  // The key the ring is on, when it shows.
  const engine::ImageRef& keyRing() const { return keyFocus_; }

  // The gate remembers the screen it opened over, which a cancel goes back to.
  void enter(Screen from) override { below_ = from; }
  // Keys while the gate is open, on every key path and edition: back (Escape, Backspace, a
  // controller's B) cancels as a touch outside the panel does; arrows move a highlight over the
  // keypad and enter (select, buttonA) types the digit under it.
  bool press(const ButtonEvent& event) override;
  bool takesKey(const ButtonEvent& event) override;

 private:
  void cancel();
  void keyTouched(int digit);
  void shake();
  void shakeLeftEnded();
  void emptySlots();
  void setHandlers(bool on);
  void moveKeyFocus(const std::string& direction);
  void openLink(const std::string& url);
  ParentsServices& app_;
  engine::GroupRef group_;
  Screen below_ = Screen::Title;
  GateDestination nextScene_ = GateDestination::None;
  std::array<int, 3> gateRandomNumbers_{};
  engine::ImageRef gateBG_;
  engine::TextRef gateNumberWords_;
  std::array<engine::TextRef, 3> gateNumbers_;
  std::array<engine::ImageRef, 10> gateNumberButtons_;  // the digits 1 … 9, then 0
  engine::ImageRef keyFocus_;  // the ring keys move over the keypad; made at the first key
  size_t keyFocusIndex_ = 0;   // into gateNumberButtons_
  int gateShakeNum_ = 0;
  bool open_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
