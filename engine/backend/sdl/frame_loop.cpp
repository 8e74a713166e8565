#include "engine/backend/sdl/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/renderer.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// Frames of game time a turn may catch up after a stall.
constexpr int kMostStepsBehind = 5;

}  // namespace

FrameLoop::FrameLoop(Engine& engine, Renderer& renderer, std::function<void()> step, Hooks hooks, double startMs)
    // Native codes in the convention of the platform the device reports, as the key adapter reads them.
    : engine_(engine),
      renderer_(renderer),
      input_(nativeKeyCodesFor(engine.device().platformName)),
      step_(std::move(step)),
      hooks_(std::move(hooks)),
      previousMs_(startMs) {}

bool FrameLoop::pumpEvents() {
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_WINDOWEVENT:
        if (hooks_.windowEvent) hooks_.windowEvent(event.window);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          renderer_.outputLost();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        renderer_.redrawAll();
        renderer_.outputLost();
        break;
      default: input_.handle(event, engine_); break;
    }
  }
  return quit;
}

FrameLoop::Turn FrameLoop::turn(double nowMs, bool redrawDue, bool held) {
  Turn turn;
  turn.quit = pumpEvents();
  if (hooks_.afterEvents) hooks_.afterEvents();
  pendingMs_ = held ? 0 : pendingMs_ + (nowMs - previousMs_);
  previousMs_ = nowMs;
  // Counted once rather than by taking frames off the time owed one by one, which after a stall
  // (exactly the most frames owed) leaves a hair under the last frame and plays one too few.
  double owed = std::floor(pendingMs_ / Engine::kFrameMs);
  if (owed > kMostStepsBehind) {
    turn.dropped = static_cast<std::uint64_t>(owed) - kMostStepsBehind;
    owed = kMostStepsBehind;
    pendingMs_ = kMostStepsBehind * Engine::kFrameMs;
  }
  auto stopped = [&] { return hooks_.stopped && hooks_.stopped(); };
  while (turn.steps < owed && !stopped()) {
    step_();
    ++turn.steps;
  }
  pendingMs_ = std::max(0.0, pendingMs_ - turn.steps * Engine::kFrameMs);
  // Nothing changed on screen: nothing is drawn and nothing presented.
  const bool due = turn.steps > 0 || redrawDue;
  turn.drawn = due && renderer_.draw(engine_.display().drawList());
  turn.presented = turn.drawn || (due && renderer_.outputIsStale());
  if (turn.presented) {
    renderer_.copyToOutput();
    if (hooks_.present) hooks_.present();
  }
  return turn;
}

void FrameLoop::restartClock(double nowMs) {
  previousMs_ = nowMs;
  pendingMs_ = 0;
}

double FrameLoop::pendingMs() const { return pendingMs_; }

}  // namespace engine
