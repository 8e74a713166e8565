/*
 * Keeps a field of shapes moving behind the menus. build draws a random size, place and look for
 * each shape and hands it to drift, whose tween calls repeatBgAnimation on arrival; that places
 * the shape afresh and calls drift again, so the cycle feeds itself. Calm motion breaks the cycle:
 * shapes are set down without a tween, and calmChanged switches a field that already exists
 * between the two states.
 */
#include "app/menus/background_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/game/matching_game.h"
#include "app/menus/menu_services.h"

namespace flindle {

namespace {
// Numbered pictures behind the numbers games, stars behind the picture games, taken in turn.
constexpr std::array<const char*, 5> kNumberGameShapes = {"bg1.png", "bg2.png", "bg3.png", "bg4.png", "bg5.png"};
// Five entries like the list above, so the same index works for both.
constexpr std::array<const char*, 5> kPictureGameShapes = {"bgStar.png", "bgStar.png", "bgStar.png", "bgStar.png",
                                                           "bgStar.png"};
}  // namespace

// A push sets x from the neighbour, not from x itself: 700 against {650, 820} goes to 800, which
// is within 78 of 820 and so ends at 970. Neighbours already passed are not looked at again, so
// the result can still lie near one of them.
float spaceShape(float x, const std::vector<float>& othersInOrder) {
  for (float other : othersInOrder)
    if (std::fabs(x - other) < kShapeSpacing) x = other + kShapePush;
  return x;
}

void BackgroundAnimation::reseed() {
  engine::Engine& engine = app_.engine();
  // The cast keeps whole seconds, so two reseeds within one second start the same sequence of
  // draws.
  engine.random().seed(static_cast<std::uint32_t>(engine.wallClockSeconds()));
}

void BackgroundAnimation::createBg() {
  bg_ = app_.engine().display().newImage(nullptr, "Images/UI/bgWide.png", 900, 384);
  bg_->x = app_.geometry.center;
  bg_->y = app_.geometry.halfH;
  bg_->toBack();
}

void BackgroundAnimation::build() {
  engine::Engine& engine = app_.engine();
  engine::Random& random = engine.random();
  std::vector<engine::ImageRef>& shapes = shapes_;
  if (group_) group_->removeSelf();  // ends the old shapes' tweens with them
  shapes.clear();
  group_ = engine.display().newGroup();
  reseed();

  bool numbers = app_.game().options().numbersGames();
  for (int i = 1; i <= kShapeCount; ++i) {
    std::string picture = numbers ? kNumberGameShapes[static_cast<size_t>((i - 1) % 5)]
                                  : kPictureGameShapes[static_cast<size_t>((i - 1) % 5)];
    engine::ImageRef shape =
        engine.display().newImage(group_.get(), "Images/UI/" + picture, kShapeBaseSize, kShapeBaseSize);
    float size = static_cast<float>(random.between(40, 200));
    float target = static_cast<float>(random.between(40, 200));
    shape->setWidth(size);
    shape->setHeight(size);
    float x = static_cast<float>(random.between(640, 2200));
    shape->y = static_cast<float>(random.between(-120, 320));
    std::vector<float> earlier;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) earlier.push_back((*it)->x);
    shape->x = spaceShape(x, earlier);
    shape->alpha = static_cast<float>(random.unit() / 1.5);
    shape->tint = engine::Color::rgb255(54, 184, 234);

    if (isCalm()) {
      standInView(*shape);
      shape->rotation = static_cast<float>(random.between(-120, 120));
    } else {
      drift(shape, 3000, 48000, -500, -300, target);
    }
    shapes.push_back(shape);
  }
  // Order matters: the group goes to the back first and the wide picture after it, which leaves
  // the picture lowest.
  group_->toBack();
  if (bg_) bg_->toBack();
}

void BackgroundAnimation::repeatBgAnimation(const engine::ImageRef& shape) {
  engine::Engine& engine = app_.engine();
  engine::Random& random = engine.random();
  reseed();
  float size = static_cast<float>(random.between(40, 200));
  float target = static_cast<float>(random.between(40, 200));
  shape->setWidth(size);
  shape->setHeight(size);
  float x = static_cast<float>(random.between(912, 1312));
  shape->y = static_cast<float>(random.between(-120, 320));
  std::vector<float> others;
  const std::vector<engine::ImageRef>& shapes = shapes_;
  // The shape's own old x is left out; it is about to be replaced and must not push the new one.
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
    if (*it != shape) others.push_back((*it)->x);
  shape->x = spaceShape(x, others);
  shape->alpha = static_cast<float>(random.unit());
  shape->rotation = 0;

  drift(shape, 48000, 50000, -1000, -912, target);
}

bool BackgroundAnimation::isCalm() const {
  return app_.savedData.isOn("calmMotion") || app_.engine().device().prefersReducedMotion;
}

void BackgroundAnimation::standInView(engine::Image& shape) const {
  // Still shapes have to stand on the screen: one still waiting right of it, to drift in, takes
  // the place across the screen that its distance from it would give.
  const ScreenGeometry& g = app_.geometry;
  if (shape.x - shape.width() / 2 < g.screenEdgeX) return;
  // Maps the starting range onto the screen: x = 1420 gives 780 / 1560 = 0.5, the middle. The
  // clamp catches shapes that spaceShape pushed past 2200.
  const float share = std::clamp((shape.x - 640) / (2200 - 640), 0.0f, 1.0f);
  shape.x = g.screenOriginX + share * (g.screenEdgeX - g.screenOriginX);
}

void BackgroundAnimation::calmChanged() {
  engine::Tweens& tweens = app_.engine().tweens();
  for (const engine::ImageRef& shape : shapes_) {
    // An old tween would otherwise go on moving a shape meant to stand still, or run beside the
    // new one. A shape that drifts again keeps its present width as the target size.
    tweens.cancelAll(shape.get());
    if (isCalm())
      standInView(*shape);
    else
      drift(shape, 3000, 48000, -500, -300, shape->width());
  }
}

void BackgroundAnimation::drift(const engine::ImageRef& shape, int minMs, int maxMs, int minEndX, int maxEndX,
                                float size) {
  engine::Engine& engine = app_.engine();
  engine::Random& random = engine.random();
  double ms = random.between(minMs, maxMs);
  float rotation = static_cast<float>(random.between(-120, 120));
  float alpha = static_cast<float>(random.unit());
  float endX = static_cast<float>(random.between(minEndX, maxEndX));
  float endY = static_cast<float>(random.between(-120, 320));
  // The callback holds the shape weakly, so it does not keep a removed shape alive; lock() then
  // yields null and the shape is not sent round again.
  engine.tweens().to(shape,
                     {{engine::Property::Rotation, rotation},
                      {engine::Property::Alpha, alpha},
                      {engine::Property::X, endX},
                      {engine::Property::Y, endY},
                      {engine::Property::Width, size},
                      {engine::Property::Height, size}},
                     {.time = ms, .onComplete = [this, weak = std::weak_ptr<engine::Image>(shape)] {
                        if (auto s = weak.lock()) repeatBgAnimation(s);
                      }});
}

}  // namespace flindle
