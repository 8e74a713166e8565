// Software-rendered 1920×1080 frames. The shared scene redrawn whole, with pictures as rectangle
// copies and, as all pictures were drawn before, as textured triangles; and a typical frame of a
// board in play (a card turning), drawn where it changed and, in the same run, redrawn whole.
// Idle frames of the title and a show-me board at 1280×800 on fixed seeds. And the rendering of one
// turned copy, the largest a background shape makes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "bench/drawn_session.h"
#include "engine/backend/sdl/quad_raster.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle::bench {
namespace {

void renderScene(benchmark::State& state, bool pictureCopies) {
  BenchScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the benchmark scene could not be built");
    return;
  }
  engine::Engine& engine = scene.engine();
  engine::SoftwareCanvas canvas(engine.area(), scene.platform().fonts());
  if (!canvas.ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  canvas.renderer()->setIncremental(false);
  canvas.renderer()->setPictureCopies(pictureCopies);
  engine.step();
  canvas.render(engine.display());  // loads the pictures once, as the game's first frame would
  if (canvas.renderer()->cachedImageCount() == 0) {
    state.SkipWithError("no picture was loaded");
    return;
  }
  for (auto _ : state) canvas.render(engine.display());
  state.counters["images"] = static_cast<double>(scene.imageCount());
  state.counters["textures"] = static_cast<double>(canvas.renderer()->cachedImageCount());
}

void BM_SoftwareRenderFrame(benchmark::State& state) { renderScene(state, true); }
BENCHMARK(BM_SoftwareRenderFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareRenderFrameAsTriangles(benchmark::State& state) { renderScene(state, false); }
BENCHMARK(BM_SoftwareRenderFrameAsTriangles)->Unit(benchmark::kMillisecond);

// A traditional board at 1920×1080; a card is tapped every 30 frames, so most frames show one
// turning. Each iteration is one frame's logic and drawing.
void boardInPlay(benchmark::State& state, bool incremental, bool pictureCopies) {
  DrawnSession session(1920, 1080);
  std::string error;
  if (!session.ok()) {
    state.SkipWithError("no software canvas");
    return;
  }
  // Getting there is not drawn: the first frame measured draws the board whole, as after any jump.
  Scenario& scenario = session.scenario();
  scenario.waitMs(5000);
  for (const char* name : {"play", "shapes", "picturesChosen", "traditionalChosen"}) {
    if (!scenario.tap(name, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    scenario.waitMs(6000);
  }
  session.canvas().renderer()->setIncremental(incremental);
  session.canvas().renderer()->setPictureCopies(pictureCopies);
  int frame = 0, card = 0;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) session.scenario().tap("card" + std::to_string(card++ % 10), error);
    pixels += session.frames(1).pixelsDrawn;
  }
  state.counters["drawn_percent"] =
      100.0 * static_cast<double>(pixels) / static_cast<double>(frame) / static_cast<double>(session.screenPixels());
}

void BM_BoardFrameCardTurning(benchmark::State& state) { boardInPlay(state, true, true); }
BENCHMARK(BM_BoardFrameCardTurning)->Unit(benchmark::kMillisecond);

void BM_BoardFrameCardTurningRedrawnWhole(benchmark::State& state) { boardInPlay(state, false, true); }
BENCHMARK(BM_BoardFrameCardTurningRedrawnWhole)->Unit(benchmark::kMillisecond);

void BM_BoardFrameCardTurningWholeAsTriangles(benchmark::State& state) { boardInPlay(state, false, false); }
BENCHMARK(BM_BoardFrameCardTurningWholeAsTriangles)->Unit(benchmark::kMillisecond);

// An idle screen at the window benchmark's 1280×800, from a wall-clock second (the argument), which
// seeds the background's shapes: each iteration is one frame's logic and drawing, 600 of them (10 s)
// once the screen has settled, so two builds compare on the same frames. One thread, no sound and
// no presenting: steadier than the window's share of a core, which is about six times the
// milliseconds of a frame here (60 frames a second); the counts say where a frame's time goes.
void idleScreen(benchmark::State& state, bool board) {
  DrawnSession session(1280, 800, state.range(0));
  if (!session.ok()) {
    state.SkipWithError("no software canvas");
    return;
  }
  session.waitMs(5000);
  std::string error;
  if (board && !session.toShowMeBoard(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  DrawnTotals totals;
  for (auto _ : state) {
    const DrawnTotals frame = session.frames(1);
    totals.pixelsDrawn += frame.pixelsDrawn;
    totals.rects += frame.rects;
    totals.operations += frame.operations;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["drawn_percent"] =
      100.0 * static_cast<double>(totals.pixelsDrawn) / frames / static_cast<double>(session.screenPixels());
  state.counters["rects_per_frame"] = static_cast<double>(totals.rects) / frames;
  state.counters["operations_per_frame"] = static_cast<double>(totals.operations) / frames;
}

// Of the twelve seeds in bench/README.md, the one drawing most and one drawing little, here.
void BM_IdleTitleFrame(benchmark::State& state) { idleScreen(state, false); }
BENCHMARK(BM_IdleTitleFrame)->Arg(1767000100)->Arg(1767000180)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_IdleShowMeBoardFrame(benchmark::State& state) { idleScreen(state, true); }
BENCHMARK(BM_IdleShowMeBoardFrame)->Arg(1767000060)->Arg(1767000140)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A 256-pixel picture, a quarter of its texels clear, turned 20 degrees and grown to 416 pixels,
// rendered whole into its copy in bands of 16 rows, as a turned copy is.
void BM_TurnedCopyRendered(benchmark::State& state) {
  const int side = 256, canvasSide = 600;
  std::vector<std::uint32_t> source(side * side);
  for (int i = 0; i < side * side; ++i) source[i] = (i % 4 == 0 ? 0u : 0xFF000000u) | static_cast<std::uint32_t>(i);
  const float angle = 20 * static_cast<float>(M_PI) / 180, scale = 416.0f / side;
  auto place = [&](float u, float v) {
    return engine::QuadCorner{100.3f + scale * (u * std::cos(angle) - v * std::sin(angle)),
                              10.6f + scale * (u * std::sin(angle) + v * std::cos(angle))};
  };
  const engine::QuadCorner corners[4] = {place(0, 0), place(side, 0), place(side, side), place(0, side)};
  const engine::QuadSource from{source.data(), side, side, side, false};
  std::vector<std::uint32_t> band(static_cast<std::size_t>(canvasSide) * 16);
  for (auto _ : state)
    for (int row = 0; row < canvasSide; row += 16) {
      engine::rasteriseQuad(from, corners, band.data(), canvasSide, canvasSide, row, row + 16);
      benchmark::DoNotOptimize(band.data());
    }
  state.counters["covered_pixels"] = 416.0 * 416.0;
  state.counters["ns_per_covered_pixel"] = benchmark::Counter(
      416.0 * 416.0 * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TurnedCopyRendered)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flindle::bench

BENCHMARK_MAIN();
