/*
 * Builds the balloons, moves them once per frame and pops them by touch or key. `create` must run
 * before `balloonStart`, because it begins with `clear`, which drops the end callback and the
 * frame listener. From then on `floatBalloons` moves the whole list, popped balloons included,
 * until all are above the screen or the shared `totalBalloons`, which `pop` counts down, reaches
 * zero. It then clears the scene and runs the callback.
 */
#include "app/game/balloons.h"

#include "app/audio/channel_pools.h"
#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"
#include "engine/input/event.h"

namespace flindle {

namespace {
using engine::Property;
// Full sizes, divided by the size class's divisor: with divisor 2 a balloon is 60.5 by 86.
constexpr float kBalloonW = 121, kBalloonH = 172, kReflectionW = 62, kReflectionH = 204;
constexpr float kReflectionDX = 21, kReflectionDY = 27;
constexpr float kRiseBase = 1.5f;
// Added on each frame, so after 100 frames the vertical speed has gone from 0.3 to 1.1.
constexpr float kSpeedUpY = 0.008f, kSpeedUpX = 0.0005f;
constexpr float kStartSpeedY = 0.3f, kStartSpeedX = 0;
}  // namespace

// Asks the listener list instead of keeping a flag, so the answer stays right once the listener
// has been dropped.
bool Balloons::isFloating() const { return app_.engine().frameListeners().contains(floater_); }

void Balloons::create() {
  clear();
  engine::Engine& engine = app_.engine();
  engine::Random& random = engine.random();
  const ScreenGeometry& g = app_.geometry;
  RewardValues& rewards = app_.game().rewards();
  engine::Group* group = app_.game().groups().balloonGroup.get();
  bool left = random.between(0, 1) == 0;
  for (int i = 1; i <= rewards.totalBalloons; ++i) {
    Balloon balloon;
    balloon.id = i;
    balloon.sizeClass = random.between(1, 3);
    const BalloonClass& size = kBalloonClasses[static_cast<size_t>(balloon.sizeClass - 1)];
    const float d = size.divisor;
    balloon.origWidth = kBalloonW / d;
    balloon.origHeight = kBalloonH / d;
    balloon.reflectionWidth = kReflectionW / d;
    balloon.reflectionHeight = kReflectionH / d;
    balloon.offsetX = kReflectionDX / d;
    balloon.offsetY = kReflectionDY / d;
    balloon.floatSpeedY = size.floatSpeedY;
    balloon.floatSpeedX = size.floatSpeedX;
    // Each balloon starts between the middle and 100 units inside its side's edge; only the first
    // one's side is random.
    const int x = left ? random.between(static_cast<int>(g.screenOriginX + 100), static_cast<int>(g.halfW))
                       : random.between(static_cast<int>(g.halfW), static_cast<int>(g.screenEdgeX - 100));
    left = !left;
    // Integer division sets the bands: balloons 1 and 2 start at 420–520, 3 to 5 at 520–620, 6 to
    // 8 at 620–720.
    const int band = 100 * (i / 3);
    const int y = random.between(420 + band, 520 + band);
    balloon.direction = random.between(1, 2);
    // Colours repeat in table order once the table runs out. The table must not be empty, as its
    // size is the divisor.
    balloon.rgb = rewards.colorsTable[static_cast<size_t>((i - 1) % static_cast<int>(rewards.colorsTable.size()))];

    balloon.image = engine.display().newImage(group, "Images/balloon.png", balloon.origWidth, balloon.origHeight);
    balloon.image->name = "balloon" + std::to_string(i);
    balloon.image->id = i;
    balloon.image->x = static_cast<float>(x);
    balloon.image->y = static_cast<float>(y);
    balloon.image->tint = engine::Color::rgb255(static_cast<float>(balloon.rgb.r), static_cast<float>(balloon.rgb.g),
                                                static_cast<float>(balloon.rgb.b));
    balloon.reflection =
        engine.display().newImage(group, "Images/reflection.png", balloon.reflectionWidth, balloon.reflectionHeight);
    balloon.reflection->x = balloon.image->x + balloon.offsetX;
    balloon.reflection->y = balloon.image->y + balloon.offsetY;
    // The listener keeps an index and not a pointer, because the records move when the vector
    // grows. It is read before `push_back`, so it equals the new record's place.
    const size_t index = balloons_.size();
    balloon.image->setTouchListener([this, index](const engine::TouchEvent& event) {
      if (event.phase != engine::TouchPhase::Began || index >= balloons_.size()) return false;
      return pop(balloons_[index]);
    });
    balloons_.push_back(std::move(balloon));
  }
  if (app_.isRemoteDriven()) routeKeys();
}

// The two key sources name their phases differently, which the last argument tells `popByKey`.
// Both listeners hang on `lifetime_`, so `clear` ends them.
void Balloons::routeKeys() {
  engine::Engine& engine = app_.engine();
  if (app_.version.can.rawKeysToPlay) {
    engine.input().addKeyListener(
        [this](const engine::KeyEvent& key) { return popByKey(key.phase, key.keyName, false); }, lifetime_);
  } else if (app_.deviceFlags.isTvBox) {
    engine.events().add(
        "onFTVKey",
        [this](const engine::Event& event) {
          return popByKey(event.fields.value("phase", std::string()), event.fields.value("keyName", std::string()),
                          true);
        },
        lifetime_);
  }
}

void Balloons::balloonStart(std::function<void()> whenGone) {
  engine::Engine& engine = app_.engine();
  whenGone_ = std::move(whenGone);
  // Sizes and places were already drawn in `create`, so this seed affects the pick below and the
  // draws after it.
  engine.random().seed(static_cast<std::uint32_t>(engine.wallClockSeconds()));
  if (!balloons_.empty()) {
    // Only the first nine are candidates, as they start in the lower-numbered bands; `between`
    // needs the list to be non-empty, hence the check around it.
    int first = engine.random().between(1, std::min(9, static_cast<int>(balloons_.size())));
    Balloon& shown = balloons_[static_cast<size_t>(first - 1)];
    shown.image->y = kFirstInViewY;
    shown.reflection->y = kFirstInViewY + shown.offsetY;
  }
  // A second call while floating replaces the callback but adds no second listener, which would
  // move the balloons twice per frame.
  if (!isFloating()) floater_ = engine.frameListeners().add([this](double) { floatBalloons(); }, lifetime_);
}

void Balloons::floatBalloons() {
  AnimationValues& a = app_.game().animation();
  const ScreenGeometry& g = app_.geometry;
  // The speeds are shared by all balloons and grow per frame, not per elapsed time, since the
  // listener's time argument is ignored.
  a.balloonSpeedY += kSpeedUpY;
  a.balloonSpeedX += kSpeedUpX;
  size_t above = 0;
  for (Balloon& balloon : balloons_) {
    engine::Image& image = *balloon.image;
    // Height only ever falls, so a balloon that starts above this band, as the first five do, is
    // never turned and keeps its drawn direction.
    if (image.y > kTurnBandTop && image.y < kTurnBandBottom) {
      if (image.x < g.screenOriginX + kEdgeMargin)
        balloon.direction = 2;
      else if (image.x > g.screenEdgeX - kEdgeMargin)
        balloon.direction = 1;
    }
    const float drift = a.balloonSpeedX / balloon.floatSpeedX;
    image.x += balloon.direction == 1 ? -drift : drift;
    // The class speed is a divisor. On the first frame 0.308 + 1.5 gives a rise of about 1.00 for
    // the largest divisor, 1.8, and about 1.39 for the smallest, 1.3.
    image.y -= (a.balloonSpeedY + kRiseBase) / balloon.floatSpeedY;
    balloon.reflection->x = image.x + balloon.offsetX;
    balloon.reflection->y = image.y + balloon.offsetY;
    if (image.y < kGoneAboveY) ++above;
  }
  // Popping the last balloon ends the scene on the next frame, without waiting for the others to
  // drift off. With no balloons at all it ends on the first frame.
  if (above == balloons_.size() || app_.game().rewards().totalBalloons < 1) {
    // Moved out first because `clear` empties `whenGone_`, and run last so that anything the
    // callback sets up is not cleared away.
    std::function<void()> whenGone = std::move(whenGone_);
    clear();
    if (whenGone) whenGone();
  }
}

bool Balloons::pop(Balloon& balloon) {
  // A repeated tap is reported as handled but neither counts nor sounds again.
  if (balloon.popped) return true;
  engine::Engine& engine = app_.engine();
  balloon.popped = true;
  for (const engine::ImageRef& image : {balloon.image, balloon.reflection})
    engine.tweens().to(
        image, {{Property::Width, kPopSize}, {Property::Height, kPopSize}, {Property::Alpha, 0}},
        {.time = kPopMs, .easing = engine::Easing::InExpo, .onComplete = [this] { resetBalloonScale(); }});
  Sounds& sounds = app_.sounds();
  RewardValues& rewards = app_.game().rewards();
  VoiceChannels& channels = app_.game().channels();
  // The word is taken before the count goes up, so a count of 3 says "three" and leaves 4 for the
  // next balloon.
  sounds.playReservedChannel(sounds.numberWord(rewards.popBalloonCount),
                             takeChannel(channels.currentCountChannel, kCountWordPool));
  rewards.popBalloonCount += 1;
  // This is the count that lets `floatBalloons` finish early.
  rewards.totalBalloons -= 1;
  if (!sounds.popSounds.empty()) {
    const engine::SoundRef& popSound =
        sounds
            .popSounds[static_cast<size_t>(engine.random().between(0, static_cast<int>(sounds.popSounds.size()) - 1))];
    sounds.playReservedChannel(popSound, takeChannel(channels.currentPopChannel, kBalloonPopPool));
  }
  app_.game().particles().newEmitter(app_.game().groups().explosions, "fireworks", "Images/star.png", 32, 32, 10,
                                     balloon.image->x, balloon.image->y, {-4, 4, -16, 6}, balloon.rgb.r, balloon.rgb.g,
                                     balloon.rgb.b);
  return true;
}

bool Balloons::popByKey(const std::string& phase, const std::string& keyName, bool normalised) {
  // Raw input reports "down", the normalised event "began". The raw "menu" key is refused here, so
  // it pops nothing.
  const bool counts = normalised ? phase == "began" : (phase == "down" && keyName != "menu");
  if (!counts) return false;
  const ScreenGeometry& g = app_.geometry;
  // Balloons still below the bottom edge or already above the top are left out, so a key press
  // always pops one that is in view.
  std::vector<size_t> onScreen;
  for (size_t i = 0; i < balloons_.size(); ++i) {
    const Balloon& balloon = balloons_[i];
    if (!balloon.popped && balloon.image->y > g.screenOriginY && balloon.image->y < g.screenEdgeY)
      onScreen.push_back(i);
  }
  if (onScreen.empty()) return false;
  size_t pick = onScreen[static_cast<size_t>(app_.engine().random().between(0, static_cast<int>(onScreen.size()) - 1))];
  return pop(balloons_[pick]);
}

// Undoes the growth from the pop tween. Alpha is not touched, so a popped balloon stays invisible
// while it goes on rising.
void Balloons::resetBalloonScale() {
  for (Balloon& balloon : balloons_) {
    balloon.image->setWidth(balloon.origWidth);
    balloon.image->setHeight(balloon.origHeight);
  }
}

void Balloons::clear() {
  // The rise and the key routing stop before the images they use are removed.
  lifetime_.reset();
  floater_ = 0;
  for (Balloon& balloon : balloons_) {
    balloon.image->removeSelf();
    balloon.reflection->removeSelf();
  }
  balloons_.clear();
  // Dropped without being called: only the ending in `floatBalloons` runs the callback.
  whenGone_ = nullptr;
  app_.game().animation().balloonSpeedY = kStartSpeedY;
  app_.game().animation().balloonSpeedX = kStartSpeedX;
}

}  // namespace flindle
