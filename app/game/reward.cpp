/*
 * Runs what happens between one finished board and the next, as a chain of timed steps in which
 * one method schedules the next. goodJobSequence counts boards and takes either the short praise
 * path or the long party path; both meet in goodJobSequenceClose, which clears the board and has
 * new cards dealt. The count in the game's RewardValues tells the two paths apart at the end.
 * Pending timers hang on lifetime_, so reset can break the chain at whatever point it has reached.
 */
#include "app/game/reward.h"

#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"
#include "app/shell/ease_to.h"
#include "app/shell/randomize_table.h"

namespace flindle {

namespace {
using engine::Property;
constexpr int kPraiseChannel = 21, kCallToPopChannel = 22, kDrumRollChannel = 24, kDrumFinishChannel = 25;
constexpr int kVictoryChannel = 11, kApplauseChannel = 26, kDoingGreatChannel = 27;
constexpr float kBannerW = 292, kBannerH = 38;
}  // namespace

void Reward::after(double ms, std::function<void()> fn) { app_.engine().timers().after(ms, std::move(fn), lifetime_); }

// Creates the image at the first call and stores it through the reference in the member passed in;
// later calls reuse it. The position is set each time, so it follows the current geometry.
engine::ImageRef Reward::banner(engine::ImageRef& held, const char* resource) {
  if (!held) {
    held = app_.engine().display().newImage(nullptr, resource, kBannerW, kBannerH);
    held->alpha = 0;
  }
  held->x = app_.geometry.halfW;
  held->y = app_.geometry.halfH;
  return held;
}

void Reward::showBanner(const engine::ImageRef& image) {
  // A fade still running on this banner would go on changing its alpha, so it is cancelled before
  // the fade-in starts from 0.
  app_.engine().tweens().cancelAll(image.get());
  image->alpha = 0;
  image->toFront();
  easeTo(app_.engine(), image, {{Property::Alpha, 1}}, kBannerFadeMs);
}

void Reward::fadeControlsOut() {
  engine::Engine& engine = app_.engine();
  if (app_.game().board().isTraditional())
    easeTo(engine, app_.game().boardState().peekButton, {{Property::Alpha, 0}}, kControlsFadeMs);
  easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, kControlsFadeMs);
}

void Reward::goodJobSequence() {
  RewardValues& rewards = app_.game().rewards();
  engine::Engine& engine = app_.engine();
  rewards.reward += 1;
  // The counter runs 1, 2, 3 and wraps to 0 on the fourth board; goodJobSequenceClose later reads
  // that 0 as the sign of a party.
  if (rewards.reward == 4) {
    rewards.reward = 0;
    partyOn_ = true;
    for (int layer : {channel::kDrums, channel::kBass, channel::kTriangle, channel::kInstrument})
      engine.mixer().fadeOut(layer, kMusicFadeMs);
    fadeControlsOut();
    engine.random().seed(static_cast<std::uint32_t>(engine.wallClockSeconds()));
    rewards.totalBalloons = engine.random().between(kLeastBalloons, kMostBalloons);
    randomizeTable(engine, rewards.colorsTable);
    balloons_.create();
    if (app_.chrome.underlineGroup) app_.chrome.underlineGroup->toFront();
    if (const engine::ImageRef& back = app_.chrome.backButton) back->toFront();
    // From here the delays add up: 2000 ms to the call, 1300 ms of hold and 1000 ms more bring the
    // drum roll 4300 ms after this point.
    after(kCallToPopAfterMs, [this] { showCallToPop(); });
    return;
  }
  Sounds& sounds = app_.sounds();
  if (!sounds.goodJobSounds.empty()) {
    // Both ends of the range can be drawn, hence size − 1; the check for an empty list keeps the
    // upper end from being −1.
    int pick = engine.random().between(0, static_cast<int>(sounds.goodJobSounds.size()) - 1);
    const engine::SoundRef& praise = sounds.goodJobSounds[static_cast<size_t>(pick)];
    sounds.playReservedChannel(praise, kPraiseChannel);
    lowerUnder(praise, {channel::kBoardDone});
  }
  fadeControlsOut();
  app_.director.closeInput();
  goodJobTimer_ = app_.engine().timers().after(
      kPraiseCloseMs, [this] { goodJobSequenceClose(); }, lifetime_);
}

void Reward::showCallToPop() {
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.touchAsManySound, kCallToPopChannel);
  showBanner(banner(popThoseBalloons_, "Images/UI/popThoseBalloons.png"));
  after(kCallToPopHoldMs, [this] { fadeCallToPopOut(); });
}

void Reward::fadeCallToPopOut() {
  easeTo(app_.engine(), popThoseBalloons_, {{Property::Alpha, 0}}, kBannerFadeMs);
  after(kDrumRollAfterMs, [this] { goodJobDrumroll(); });
}

void Reward::goodJobDrumroll() {
  balloonStart();
  Sounds& sounds = app_.sounds();
  // The −1 repeats the roll without end, since its length depends on the balloons' flight;
  // balloonFloatEnd silences it.
  sounds.playReservedChannel(sounds.drumRollSound, kDrumRollChannel, -1);
}

void Reward::balloonStart() {
  balloons_.balloonStart([this] { balloonFloatEnd(); });
}

void Reward::balloonFloatEnd() {
  Sounds& sounds = app_.sounds();
  app_.engine().mixer().fadeOut(kDrumRollChannel, 0);
  sounds.playReservedChannel(sounds.drumFinishSound, kDrumFinishChannel);
  after(kVictoryAfterMs, [this] { playVictory(); });
}

void Reward::playVictory() {
  engine::Mixer& mixer = app_.engine().mixer();
  Sounds& sounds = app_.sounds();
  mixer.stop(channel::kMenuMusic);
  mixer.stop(kVictoryChannel);
  mixer.setVolume(kVictoryChannel, 1);
  if (app_.savedData.isOn("enableMusic")) mixer.play(sounds.victoryMusicSound, kVictoryChannel, 0);
  sounds.playReservedChannel(sounds.applauseSound, kApplauseChannel);
  sounds.playReservedChannel(sounds.youreDoingGreatSound, kDoingGreatChannel);
  lowerUnder(sounds.youreDoingGreatSound, {kApplauseChannel, kVictoryChannel});
  showBanner(banner(youreDoingGreat_, "Images/UI/youreDoingGreat.png"));
  after(kVictoryHoldMs, [this] { goodJobSequenceClose(); });
}

// Halves each channel at once and books a fade back to its former level for when the clip ends: a
// channel at 0.8 drops to 0.4, then climbs to 0.8 over 250 ms. The level is read before it is
// lowered, since it is the value to restore.
void Reward::lowerUnder(const engine::SoundRef& voice, std::initializer_list<int> channels) {
  // Sound effects switched off: no voice, nothing to make room for.
  if (!app_.savedData.isOn("enableSounds") || !voice || !voice->clip) return;
  engine::Mixer& mixer = app_.engine().mixer();
  for (int lowered : channels) {
    const float full = mixer.volume(lowered);
    mixer.setVolume(lowered, full * kUnderPraise);
    after(voice->clip->durationMs(),
          [this, lowered, full] { app_.engine().mixer().fadeTo(lowered, full, kUnderPraiseReleaseMs); });
  }
}

void Reward::goodJobSequenceClose() {
  engine::Engine& engine = app_.engine();
  app_.game().board().clearBoard();
  if (app_.game().rewards().reward == 0) {
    app_.game().rewards().popBalloonCount = 1;
    engine::Mixer& mixer = engine.mixer();
    mixer.stop(channel::kDrums);
    mixer.setVolume(channel::kDrums, 1);
    for (int layer : {channel::kBass, channel::kTriangle, channel::kInstrument}) mixer.stop(layer);
    easeTo(engine, youreDoingGreat_, {{Property::Alpha, 0}}, kBannerFadeMs);
    // The music restart, the new cards and the end of partyOn_ wait together for this timer, so a
    // reset during the wait still finds partyOn_ set and stops the victory music.
    after(app_.game().timing().victoryMusicTimer, [this] {
      engine::Mixer& m = app_.engine().mixer();
      m.stop(kVictoryChannel);
      m.setVolume(channel::kDrums, 1);
      app_.game().gameStart().startMusicLoops();
      partyOn_ = false;
      app_.game().board().addCards();
      m.fadeOut(kApplauseChannel, kApplauseFadeMs);
    });
    return;
  }
  // bottomLine is already invisible: the fade is the pause before the next board.
  easeTo(engine, app_.game().textLines().bottomLine, {{Property::Alpha, 0}}, kPraisePauseMs);
  after(kPraisePauseMs, [this] { app_.game().board().addCards(); });
}

void Reward::reset() {
  // Drops the pending steps, which would otherwise deal cards or start sounds after the reset.
  lifetime_.reset();
  balloons_.clear();
  goodJobTimer_ = 0;
  engine::Engine& engine = app_.engine();
  for (const engine::ImageRef& image : {popThoseBalloons_, youreDoingGreat_}) {
    if (!image) continue;
    engine.tweens().cancelAll(image.get());
    image->alpha = 0;
  }
  if (partyOn_) {
    // The drum roll loops without end and the victory music would play over the menus.
    engine.mixer().stop(kDrumRollChannel);
    engine.mixer().stop(kVictoryChannel);
  }
  partyOn_ = false;
}

}  // namespace flindle
