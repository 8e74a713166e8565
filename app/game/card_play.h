#pragma once
// Card play on a dealt board: picking by touch or key, the turn in two halves with the card's
// voice, the float of the first card, comparing pairs from the `chosen` queue, turning back or
// letting go a wrong pair, and the found pair's hop, burst and count up to the board's end.
#include <functional>
#include <vector>

#include "app/game/board_state.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tweens.h"
#include "engine/display/touch_event.h"
#include "engine/input/key_event.h"

namespace flindle {

class GameServices;

class CardPlay {
 public:
  static constexpr double kPopMs = 100;
  static constexpr double kFloatStartMs = 100;
  static constexpr double kRearmHintsMs = 350;
  static constexpr double kHopMs = 150;
  static constexpr float kHopRise = 20, kHopDrop = 25;

  explicit CardPlay(GameServices& app) : app_(app) {}

  // The tap handler a card holds while it may be picked; reports nothing as handled.
  bool matchingTap(int id, const engine::TouchEvent& event);
  // The key form: acts on the card under the cursor.
  bool matchingTap(const engine::KeyEvent& event, int targetCard);
  void checkForMatch();
  void showBack(int id);
  void backFlipped(int id);
  void cardWinHop(int first, int second);
  void cardFloat();

  void giveTapHandler(int id);
  void takeTapHandler(int id);
  void stopFloat();
  bool isFloatRunning() const { return floatListener_ != 0; }
  // Tweens a card and its shadow together.
  void tweenCard(CardRecord& card, std::vector<engine::PropertyTarget> targets, engine::TweenOptions options);
  // The same as a sequence step, on the card `id` as it is when the step is reached (a turn puts a
  // new view in its place); the step ends with the card's tween. The targets may be read from the
  // card then.
  using CardTargets = std::function<std::vector<engine::PropertyTarget>(const CardRecord&)>;
  engine::Sequence::Begin cardStep(int id, CardTargets targets, engine::TweenOptions options);
  engine::Sequence::Begin cardStep(int id, std::vector<engine::PropertyTarget> targets, engine::TweenOptions options);

 private:
  void pick(int id);
  void turnUp(int id);
  void pickFaceUp(int id);
  void scheduleFloat(int id, double delayMs);
  void leaveFloaters(CardRecord& card);
  void startFloat();
  void mismatch(int first, int second);
  void burstAndCount(int first, int second);
  void boardComplete();
  void addShadow(CardRecord& card);
  void removeShadow(CardRecord& card);
  void afterMs(double ms, std::function<void()> fn);
  void showCursorAfter(double ms);
  bool isChosen(int id) const;
  bool isTraditional() const;

  GameServices& app_;
  engine::ListenerId floatListener_ = 0;
};

}  // namespace flindle
