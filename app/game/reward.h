#pragma once
// What follows a finished board. Boards come in cycles of four: after the first three a praise
// word and the next board within a second; after the fourth the balloon party — the music fades,
// the call to pop, balloons rising to a drum roll, the drum finish, victory music, applause and
// "You're doing great!" — and then the next board with the music back at its first layer.
#include <initializer_list>

#include "app/game/balloons.h"
#include "engine/anim/timers.h"
#include "engine/audio/mixer.h"
#include "engine/base/lifetime.h"

namespace flindle {

class GameServices;

class Reward {
 public:
  static constexpr double kMusicFadeMs = 1000;
  static constexpr double kControlsFadeMs = 700;
  static constexpr double kCallToPopAfterMs = 2000;
  static constexpr double kBannerFadeMs = 700;
  static constexpr double kCallToPopHoldMs = 1300;
  static constexpr double kDrumRollAfterMs = 1000;
  static constexpr double kVictoryAfterMs = 1700;
  static constexpr double kVictoryHoldMs = 3550;
  static constexpr double kPraiseCloseMs = 50;
  static constexpr double kPraisePauseMs = 900;
  static constexpr double kApplauseFadeMs = 700;
  static constexpr int kLeastBalloons = 10, kMostBalloons = 20;
  // What plays under a praise voice (the clap, the applause and the victory music) is lowered by
  // this while the voice speaks, so that the voice stands well above it, then brought back.
  static constexpr float kUnderPraise = 0.5f;
  static constexpr double kUnderPraiseReleaseMs = 250;

  explicit Reward(GameServices& app) : app_(app), balloons_(app) {}

  void goodJobSequence();
  // The party's call to pop the balloons: its voice and banner, and the banner fading again.
  void showCallToPop();
  void fadeCallToPopOut();
  void goodJobDrumroll();
  void balloonStart();
  void balloonFloatEnd();
  // The balloons have gone: victory music, applause and "You're doing great!".
  void playVictory();
  void goodJobSequenceClose();
  // Lowers these channels while the voice speaks.
  void lowerUnder(const engine::SoundRef& voice, std::initializer_list<int> channels);

  // Ends whatever reward is under way, with its sounds that would outlast it; nothing follows.
  void reset();

  Balloons& balloons() { return balloons_; }
  bool isPartyOn() const { return partyOn_; }
  engine::ImageRef popThoseBalloonsBanner() const { return popThoseBalloons_; }
  engine::ImageRef youreDoingGreatBanner() const { return youreDoingGreat_; }

 private:
  void fadeControlsOut();
  // The two banners, made once and kept for the whole run.
  engine::ImageRef banner(engine::ImageRef& held, const char* resource);
  void showBanner(const engine::ImageRef& image);
  void after(double ms, std::function<void()> fn);

  GameServices& app_;
  Balloons balloons_;
  engine::ImageRef popThoseBalloons_, youreDoingGreat_;
  engine::TimerId goodJobTimer_ = 0;
  bool partyOn_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
