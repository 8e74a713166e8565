#pragma once
// The scene the engine benchmarks share: 500 pictures in nested groups, some groups and pictures
// rotated or scaled, with 200 tweens of x, y, rotation and alpha running far longer than any
// benchmark, on the headless platform with a 1920×1080 screen.
#include <memory>
#include <string>
#include <vector>

#include "bench/temp_directory.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/engine.h"

namespace flindle::bench {

class BenchScene {
 public:
  static constexpr int kImageCount = 500;
  static constexpr int kTweenCount = 200;
  static constexpr int kScreenWidth = 1920;
  static constexpr int kScreenHeight = 1080;
  // Virtual milliseconds; about 30 years of frames, so no tween ends while measured.
  static constexpr double kTweenMs = 1e12;

  BenchScene();
  BenchScene(const BenchScene&) = delete;
  BenchScene& operator=(const BenchScene&) = delete;

  // False when the pictures could not be written or a tween did not start.
  bool ok() const { return ok_; }
  engine::Engine& engine() { return *engine_; }
  engine::HeadlessPlatform& platform() { return platform_; }
  size_t imageCount() const { return images_.size(); }

 private:
  void build();
  TempDirectory resources_{"flindle-bench-resources"};
  TempDirectory documents_{"flindle-bench-documents"};
  engine::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<engine::GroupRef> groups_;
  std::vector<engine::ImageRef> images_;
  bool ok_ = false;
};

}  // namespace flindle::bench
