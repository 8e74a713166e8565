// The matching game's own work, on the headless backend with the built resources:
// - dealing a 10-card board with every face drawn (the deck, the window, the cards in their slots
//   and ten faces), budget under 1 ms;
// - one frame of play with a floating card and two star bursts in flight, budget under 0.1 ms.
// Frames run in virtual time, so the measured wall time is the work alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/game/matching_game.h"
#include "app/runner/scenario.h"
#include "bench/temp_directory.h"

namespace flindle::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Scenario> gameAtTitle(const TempDirectory& documents) {
  ScenarioSetup setup;
  setup.app.engine.resourceDirectory = FLINDLE_RESOURCE_DIR;
  setup.app.engine.documentsDirectory = documents.path();
  auto scenario = std::make_unique<Scenario>(setup);
  scenario->waitMs(1200);
  return scenario;
}

GameOptions groupsUpToTen(int mode) {
  GameOptions options;
  options.gameplayType = 1;
  options.gameplayMatch = 3;
  options.gameplayRange = 10;
  options.gameplayMode = mode;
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
  app.game().begin(groupsUpToTen(2));
  for (auto _ : state) {
    app.game().board().clearBoard();
    app.board.levelOrder = {14};
    Clock::time_point start = Clock::now();
    app.game().board().AddCards();
    for (const CardRecord& card : app.board.cards) app.game().board().newCard(card.id);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["cards"] = static_cast<double>(app.board.cards.size());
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
  app.game().begin(groupsUpToTen(2));
  app.game().board().clearBoard();
  app.board.levelOrder = {14};
  app.game().board().AddCards();
  scenario->waitMs(720);
  engine::Point centre = app.board.cards[0].view->contentCenter();
  scenario->touch(centre.x, centre.y, engine::TouchPhase::Began);
  scenario->waitMs(500);
  if (!app.game().play().isFloatRunning()) {
    state.SkipWithError("the first card does not float");
    return;
  }
  Particles& particles = app.game().particles();
  auto burst = [&] {
    for (float x : {150.0f, 350.0f})
      particles.newEmitter(app.groups.explosions, "fireworks", "Images/star.png", 32, 32, 10, x, 200, {-4, 4, -16, 6},
                           255, 129, 0);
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

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
