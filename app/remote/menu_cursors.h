#pragma once
// The menu cursors of remote-driven devices: the small one on the select screen, the big one on
// the choose-a-game, range and mode screens. Each pulses while it rests and, on a moving key,
// jumps to the next button in focus order with a scale pulse, the button's voice and a shake.
#include <string>
#include <vector>

#include "app/remote/key_route.h"
#include "app/shell/cursor_target.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tweens.h"
#include "engine/audio/mixer.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;

class MenuCursors {
 public:
  static constexpr float kButtonScaleUp = 1.125f;
  static constexpr double kScaleUpMs = 140, kScaleDownMs = 70;
  static constexpr double kPulseStepMs = 1000;
  static constexpr float kPulseLowAlpha = 0.5f;

  // `bumpChannel`: the rotating channel of the bump, shared with the board's hand.
  MenuCursors(MenuServices& app, int& bumpChannel);

  // The idle pulse, small cursor and big cursor; a big cursor's step only starts on the
  // choose-a-game and mode screens.
  void fadeOutCursorSelect();
  void fadeInCursorSelect();
  void fadeOutCursor();
  void fadeInCursor();

  void trackSelectCursor(const RemoteKey& key);
  void trackMenuCursor(const RemoteKey& key);
  KeyRoute& selectRoute() { return selectRoute_; }
  KeyRoute& menuRoute() { return menuRoute_; }

  // The focus order of the screen up, as that screen gives it (the choose screens have one).
  std::vector<CursorTarget> chooseTargets();
  engine::TweenId menuCursorFadeTrans() const { return menuCursorFadeTrans_; }

 private:
  void moveTo(const CursorTarget& target, const engine::GroupRef& group, const engine::ImageRef& cursor);
  void pulse(const engine::ObjectRef& button, const engine::ImageRef& cursor);
  void shake();
  engine::TweenId fadeStep(const engine::ImageRef& cursor, float alpha, std::function<void()> next);

  MenuServices& app_;
  int& bumpChannel_;
  KeyRoute selectRoute_, menuRoute_;
  engine::TweenId menuCursorFadeTrans_ = 0;
  engine::TweenId menuButtonTrans_ = 0;
  engine::SequenceHandle menuCursorPulse_;  // the cursor's scale up, then both back down
  engine::Lifetime lifetime_;
};

}  // namespace flindle
