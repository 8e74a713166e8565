/*
 * Builds a repeatable scene for benchmarks: an engine on a device of fixed screen size, two levels
 * of groups, pictures in the inner ones and tweens on some of the pictures. The constructor gives
 * the engine its own directories, then `build` writes the pictures and fills the display.
 * Positions and sizes come from one private generator, so adding or moving a `between` call
 * changes the values drawn after it. `ok_` records whether the full scene came about.
 */
#include "bench/bench_scene.h"

#include <cstdint>

#include "bench/test_pictures.h"

namespace flindle::bench {
namespace {

constexpr int kPictureFiles = 8;
constexpr int kOuterGroups = 5;
constexpr int kInnerGroups = 4;  // per outer group
// Whole-number division: 500 pictures over 5 * 4 inner groups gives 25 each. A count not divisible
// by 20 would lose its remainder and fail the check that ends `build`.
constexpr int kImagesPerInnerGroup = BenchScene::kImageCount / (kOuterGroups * kInnerGroups);

engine::DeviceInfo benchDevice() {
  engine::DeviceInfo device;
  device.screenPixelWidth = BenchScene::kScreenWidth;
  device.screenPixelHeight = BenchScene::kScreenHeight;
  return device;
}

// Repeatable layout without touching the engine's random generator.
class Layout {
 public:
  float between(float low, float high) {
    // Unsigned overflow wraps modulo 2^64. The top 24 bits become a fraction in [0, 1) that a
    // float holds exactly: between(-12, 12) with 0.25 gives -6.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    float unit = static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    return low + (high - low) * unit;
  }

 private:
  std::uint64_t state_ = 0x5eed;
};

}  // namespace

BenchScene::BenchScene() : platform_(benchDevice(), 1700000000) {
  engine::EngineOptions options;
  options.resourceDirectory = resources_.path();
  options.documentsDirectory = documents_.path();
  engine_ = std::make_unique<engine::Engine>(platform_, options);
  build();
}

void BenchScene::build() {
  std::vector<std::string> pictures = writeTestPictures(resources_.path(), kPictureFiles);
  // The modulo that picks a picture below needs at least one.
  if (pictures.empty()) return;
  engine::Display& display = engine_->display();
  const engine::ContentArea& area = engine_->area();
  Layout layout;
  for (int o = 0; o < kOuterGroups; ++o) {
    engine::GroupRef outer = display.newGroup();
    outer->x = area.contentWidth * (o + 0.5f) / kOuterGroups;
    outer->y = area.contentHeight / 2;
    if (o % 2 == 1) outer->rotation = layout.between(-12, 12);
    if (o % 3 == 2) outer->xScale = outer->yScale = layout.between(0.8f, 1.2f);
    groups_.push_back(outer);
    for (int i = 0; i < kInnerGroups; ++i) {
      engine::GroupRef inner = display.newGroup(outer.get());
      // Centres the four rows on the outer group: -135, -45, 45 and 135.
      inner->y = (i - kInnerGroups / 2.0f + 0.5f) * 90;
      if (i % 2 == 0) inner->rotation = layout.between(-20, 20);
      if (i == 3) inner->xScale = 1.25f;
      groups_.push_back(inner);
      for (int k = 0; k < kImagesPerInnerGroup; ++k) {
        // The index is the running total, so the files are dealt in turn across group borders.
        const auto& picture = pictures[images_.size() % pictures.size()];
        engine::ImageRef image = display.newImage(inner.get(), picture, layout.between(24, 64), layout.between(24, 64));
        image->x = layout.between(-50, 50);
        image->y = layout.between(-40, 40);
        if (k % 3 == 0) image->rotation = layout.between(-180, 180);
        if (k % 4 == 1) image->xScale = image->yScale = layout.between(0.6f, 1.6f);
        image->alpha = layout.between(0.6f, 1);
        images_.push_back(image);
      }
    }
  }

  const engine::Easing easings[] = {engine::Easing::Linear, engine::Easing::InExpo, engine::Easing::OutExpo};
  engine::Tweens& tweens = engine_->tweens();
  tweens.reserve(kTweenCount);
  int started = 0;
  // Every fifth picture and the one after it: 200 of 500, spread across all groups.
  for (size_t i = 0; i < images_.size() && started < kTweenCount; ++i) {
    if (i % 5 >= 2) continue;
    const engine::ImageRef& image = images_[i];
    engine::TweenId id = tweens.to(image,
                                   {{engine::Property::X, image->x + layout.between(-300, 300)},
                                    {engine::Property::Y, image->y + layout.between(-200, 200)},
                                    {engine::Property::Rotation, image->rotation + 360},
                                    {engine::Property::Alpha, 0.2f}},
                                   {.time = kTweenMs, .easing = easings[started % 3], .onComplete = nullptr});
    // An id of 0 is not counted, so the next chosen picture takes the same easing.
    if (id != 0) ++started;
  }
  ok_ = started == kTweenCount && images_.size() == static_cast<size_t>(kImageCount) &&
        tweens.runningCount() == static_cast<size_t>(kTweenCount);
}

}  // namespace flindle::bench
