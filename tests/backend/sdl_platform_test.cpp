#include "engine/backend/sdl/sdl_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace {

// Given a start, the wall clock runs on the game's clock from there, so that a windowed run can
// replay what the clock seeds (the menus' drifting shapes); without one it is the desktop's.
TEST(SdlPlatformTest, TheWallClockRunsOnTheGameClockFromAGivenStartElseItIsTheDesktops) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlPlatform replayed(engine::DeviceInfo{}, 1767000340);
  EXPECT_EQ(replayed.wallClockSeconds(0), 1767000340);
  EXPECT_EQ(replayed.wallClockSeconds(999.9), 1767000340);
  EXPECT_EQ(replayed.wallClockSeconds(18000), 1767000358);

  engine::SdlPlatform desktop(engine::DeviceInfo{});
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t seen = desktop.wallClockSeconds(18000);
  EXPECT_GE(seen, before);
  EXPECT_LE(seen, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace
