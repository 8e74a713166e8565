// Start-up to the title screen with the logo's fixed wait taken out: a whole app on the headless
// backend, built resources and a fresh documents directory, from constructing the Scenario to the
// frame on which the start-up timer has fired and the state is "title". Frames run in virtual
// time, so the measured wall time is the work alone: construction, start, and the frames up to and
// including finishInit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/root/startup.h"
#include "app/runner/scenario.h"
#include "bench/temp_directory.h"

namespace flindle::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void BM_StartupToTitle(benchmark::State& state) {
  if (!std::filesystem::is_directory(FLINDLE_RESOURCE_DIR)) {
    state.SkipWithError("the resources are not built");
    return;
  }
  // Enough for the logo wait many times over; reaching it means start-up hangs.
  const int frameLimit = static_cast<int>(10 * Startup::kLogoFadeMs / engine::Engine::kFrameMs);
  double constructSeconds = 0, stepSeconds = 0, virtualMs = 0;
  int frames = 0;
  std::vector<std::string> missing;
  for (auto _ : state) {
    TempDirectory documents("flindle-bench-documents");
    ScenarioSetup setup;
    setup.app.engine.resourceDirectory = FLINDLE_RESOURCE_DIR;
    setup.app.engine.documentsDirectory = documents.path();

    Clock::time_point start = Clock::now();
    auto scenario = std::make_unique<Scenario>(setup);
    Clock::time_point constructed = Clock::now();
    frames = 0;
    while (!scenario->app().startup().hasFinished() && frames < frameLimit) {
      scenario->frames(1);
      ++frames;
    }
    Clock::time_point finished = Clock::now();

    state.SetIterationTime(secondsBetween(start, finished));
    constructSeconds += secondsBetween(start, constructed);
    stepSeconds += secondsBetween(constructed, finished);
    virtualMs = scenario->engine().nowMs();
    missing = scenario->missing();
    if (!scenario->app().startup().hasFinished() || scenario->app().currentState() != "title") {
      state.SkipWithError("start-up did not reach the title");
      break;
    }
  }
  using benchmark::Counter;
  state.counters["frames"] = frames;
  state.counters["virtual_ms"] = virtualMs;
  state.counters["construct_ms"] = Counter(constructSeconds * 1000, Counter::kAvgIterations);
  state.counters["steps_ms"] = Counter(stepSeconds * 1000, Counter::kAvgIterations);
  // Start-up with files missing is cheaper than the real thing; say which.
  state.counters["missing_files"] = static_cast<double>(missing.size());
  if (!missing.empty()) state.SetLabel("missing " + missing.front());
}
BENCHMARK(BM_StartupToTitle)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
