#pragma once
// The helps beside card play: the peek button, which shows every face-down card while it is held
// and a moment longer, and the idle counter, which after a still spell wiggles a card (show-me) or
// turns one card up for a moment (traditional). The counter counts logic frames: the engine runs
// fixed 1/60 s frames, so 500 frames are 8⅓ s of play on every machine.
#include "engine/anim/frame_listeners.h"
#include "engine/display/touch_event.h"

namespace flindle {

class GameServices;
struct CardRecord;

class Hints {
 public:
  static constexpr double kWiggleMs = 700;
  static constexpr float kWiggleStartSpeed = -0.4f;  // degrees per ms

  explicit Hints(GameServices& app) : app_(app) {}

  // The peek button's handler: cards up on press, down `timeToShowAll` after a release on it.
  bool peek(const engine::TouchEvent& event);
  void flipAll();
  void flipAllOver();

  // The per-frame idle counter of the board being played.
  void startCountTime();
  void stopCountTime();
  bool isCounting() const { return counter_ != 0; }
  void countTime();

  void wiggle();
  void startWiggle(CardRecord& card, double duration);
  void animateActors(double frameTimeMs);
  bool isWiggling() const { return animator_ != 0; }

  void flipOne();
  void flipOneOver(int slot);

 private:
  // A slot still in play other than the last one hinted; 0 when the board has none.
  int chooseHintSlot();
  void squash(CardRecord& card, std::function<void()> then);
  void unsquash(CardRecord& card);
  bool isChosen(int id) const;

  GameServices& app_;
  engine::ListenerId counter_ = 0;
  engine::ListenerId animator_ = 0;
};

}  // namespace flindle
