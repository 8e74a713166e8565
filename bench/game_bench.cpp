// The matching game's own work, on the headless backend with the built resources:
// - dealing a 10-card board with every face drawn (the deck, the window, the cards in their slots
//   and ten faces), budget under 1 ms;
// - one frame of play with a floating card and two star bursts in flight, budget under 0.1 ms;
// - the game's heaviest frame: 20 rising balloons with their reflections, 10 bursts of 10 stars, the
//   drifting background shapes and a board of 10 cards, budget under 0.1 ms of logic, and the same
//   frame software-rendered at 1920×1080 (measured, no budget);
// - 1,000 balloon-pop bursts in a row, reporting the most particles ever live (it must stay bounded).
// Frames run in virtual time, so the measured wall time is the work alone.
// Measured 2026-12-23 (RelWithDebInfo, shared 15-core VM under load ~20): heaviest frame 1.4 µs of
// logic; its software render at 1920×1080 84 ms; over 1,000 bursts at most 340 particles live.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/game/matching_game.h"
#include "app/menus/title_screen.h"
#include "app/runner/scenario.h"
#include "bench/temp_directory.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Scenario> gameAtTitle(const TempDirectory& documents, int screenWidth = 0, int screenHeight = 0) {
  ScenarioSetup setup;
  setup.app.engine.resourceDirectory = FLINDLE_RESOURCE_DIR;
  setup.app.engine.documentsDirectory = documents.path();
  if (screenWidth > 0) {
    setup.device.screenPixelWidth = screenWidth;
    setup.device.screenPixelHeight = screenHeight;
  }
  auto scenario = std::make_unique<Scenario>(setup);
  scenario->waitMs(1200);
  return scenario;
}

GameOptions groupsUpToTenTraditional() {
  GameOptions options;
  options.family = flindle::GameFamily::Numbers;
  options.game = &flindle::gameModes()[2];  // groups
  options.range = 10;
  options.mode = flindle::PlayMode::Traditional;
  return options;
}

void BM_DealTenCardBoardWithFaces(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  TempDirectory documents("flindle-bench-documents");
  auto scenario = gameAtTitle(documents);
  App& app = scenario->app();
  app.game().begin(groupsUpToTenTraditional());
  for (auto _ : state) {
    app.game().board().clearBoard();
    app.game().boardState().levelOrder = {14};
    Clock::time_point start = Clock::now();
    app.game().board().addCards();
    for (const CardRecord& card : app.game().boardState().cards) app.game().board().newCard(card.id);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["cards"] = static_cast<double>(app.game().boardState().cards.size());
}
BENCHMARK(BM_DealTenCardBoardWithFaces)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlayFrameWithFloatAndTwoBursts(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  TempDirectory documents("flindle-bench-documents");
  auto scenario = gameAtTitle(documents);
  App& app = scenario->app();
  app.game().begin(groupsUpToTenTraditional());
  app.game().board().clearBoard();
  app.game().boardState().levelOrder = {14};
  app.game().board().addCards();
  scenario->waitMs(720);
  engine::Point centre = app.game().boardState().cards[0].view->contentCenter();
  scenario->touch(centre.x, centre.y, engine::TouchPhase::Began);
  scenario->waitMs(500);
  if (!app.game().play().isFloatRunning()) {
    state.SkipWithError("the first card does not float");
    return;
  }
  Particles& particles = app.game().particles();
  auto burst = [&] {
    for (float x : {150.0f, 350.0f})
      particles.newEmitter(app.game().groups().explosions, "fireworks", "Images/star.png", 32, 32, 10, x, 200,
                           {-4, 4, -16, 6}, 255, 129, 0);
  };
  for (auto _ : state) {
    if (particles.liveCount() < 20) burst();
    Clock::time_point start = Clock::now();
    scenario->frames(1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["particles"] = static_cast<double>(particles.liveCount());
}
BENCHMARK(BM_PlayFrameWithFloatAndTwoBursts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The balloon party at its fullest over a dealt 10-card board, kept full between measured frames.
class HeaviestFrame {
 public:
  HeaviestFrame(const TempDirectory& documents, int width, int height)
      : scenario_(gameAtTitle(documents, width, height)) {
    App& app = scenario_->app();
    app.game().begin(groupsUpToTenTraditional());
    app.game().board().clearBoard();
    app.game().boardState().levelOrder = {14};
    app.game().board().addCards();
    scenario_->waitMs(720);
    refill();
  }
  Scenario& scenario() { return *scenario_; }
  App& app() { return scenario_->app(); }
  // Outside the measured time: 20 balloons rising in view, and 10 bursts live.
  void refill() {
    Balloons& balloons = app().game().reward().balloons();
    if (!balloons.isFloating() || balloons.balloons().empty()) {
      app().game().rewards().totalBalloons = 20;
      balloons.create();
      balloons.balloonStart({});
      for (const Balloon& balloon : balloons.balloons()) balloon.image->y -= 400;  // in view at once
    }
    Particles& particles = app().game().particles();
    for (int burst = 0; particles.liveCount() < 100 && burst < 10; ++burst)
      particles.newEmitter(app().game().groups().explosions, "fireworks", "Images/star.png", 32, 32, 10,
                           100.0f + 30 * burst, 200, {-4, 4, -16, 6}, 255, 129, 0);
  }

 private:
  std::unique_ptr<Scenario> scenario_;
};

void BM_HeaviestFrameLogic(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  TempDirectory documents("flindle-bench-documents");
  HeaviestFrame frame(documents, 1920, 1080);
  for (auto _ : state) {
    frame.refill();
    Clock::time_point start = Clock::now();
    frame.scenario().frames(1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  App& app = frame.app();
  state.counters["balloons"] = static_cast<double>(app.game().reward().balloons().balloons().size());
  state.counters["particles"] = static_cast<double>(app.game().particles().liveCount());
  state.counters["shapes"] = static_cast<double>(app.titleScreen().background().shapes().size());
  state.counters["cards"] = static_cast<double>(app.game().boardState().cards.size());
}
BENCHMARK(BM_HeaviestFrameLogic)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HeaviestFrameSoftwareRender(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  TempDirectory documents("flindle-bench-documents");
  HeaviestFrame frame(documents, 1920, 1080);
  engine::FontLibrary fonts;
  engine::SoftwareCanvas canvas(frame.scenario().engine().area(), fonts);
  if (!canvas.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  canvas.render(frame.scenario().engine().display());  // loads the pictures once
  for (auto _ : state) {
    state.PauseTiming();
    frame.refill();
    frame.scenario().frames(1);
    state.ResumeTiming();
    canvas.render(frame.scenario().engine().display());
  }
  state.counters["width"] = canvas.width();
  state.counters["height"] = canvas.height();
}
BENCHMARK(BM_HeaviestFrameSoftwareRender)->Unit(benchmark::kMillisecond);

void BM_ThousandPopBursts(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  TempDirectory documents("flindle-bench-documents");
  auto scenario = gameAtTitle(documents);
  App& app = scenario->app();
  Particles& particles = app.game().particles();
  size_t most = 0;
  for (auto _ : state) {
    // One pop's burst every fourth frame, faster than any child pops.
    for (int burst = 0; burst < 1000; ++burst) {
      particles.newEmitter(app.game().groups().explosions, "fireworks", "Images/star.png", 32, 32, 10, 256, 200,
                           {-4, 4, -16, 6}, 227, 6, 19);
      scenario->frames(4);
      most = std::max(most, particles.liveCount());
    }
  }
  state.counters["most_live"] = static_cast<double>(most);
  state.counters["live_after"] = static_cast<double>(particles.liveCount());
}
BENCHMARK(BM_ThousandPopBursts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
