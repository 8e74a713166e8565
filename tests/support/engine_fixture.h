#pragma once
// An engine on the headless platform with its own temporary resource and documents folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

inline engine::DeviceInfo deviceWithScreen(int width, int height) {
  engine::DeviceInfo device;
  device.screenPixelWidth = width;
  device.screenPixelHeight = height;
  return device;
}

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(engine::DeviceInfo device = deviceWithScreen(1024, 768))
      : platform_(device, 1700000000),
        engine_(platform_, engine::EngineOptions{resources_.path(), documents_.path(), {}}) {}

  engine::Engine& engine() { return engine_; }
  engine::Display& display() { return engine_.display(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.step();
  }
  // Steps whole frames until at least ms of engine time has passed since now.
  void waitMs(double ms) {
    double target = engine_.nowMs() + ms;
    while (engine_.nowMs() + 1e-6 < target) engine_.step();
  }

  // Owns the callbacks a test registers.
  const engine::Lifetime& testOwner() const { return testOwner_; }

  TempDir resources_;
  TempDir documents_;
  engine::HeadlessPlatform platform_;
  engine::Engine engine_;
  engine::Lifetime testOwner_;
};

}  // namespace testing_support
