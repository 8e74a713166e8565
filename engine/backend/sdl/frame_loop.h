#pragma once
// The loop both SDL windows run, the desktop's on its own clock and the browser's on animation
// frames: each turn hands SDL's pending events on (input to the engine, a lost or reset output to
// the renderer), runs the 60 Hz logic step as often as real time requires (after a stall only a
// few frames' worth, rather than racing through seconds of game time), then draws if anything on
// screen changed and has the window present what did.
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "engine/backend/sdl/sdl_input.h"

namespace engine {

class Engine;
class Renderer;

class FrameLoop {
 public:
  // What one turn did.
  struct Turn {
    bool quit = false;   // the window was asked to close
    int steps = 0;       // logic steps run
    bool drawn = false;  // something changed and was redrawn
    bool presented = false;
    std::uint64_t dropped = 0;  // logic frames skipped after a stall
  };
  // What the window does beyond the shared part: its own reaction to a window event (after the
  // renderer's), input of its own once SDL's is handed on, whether to stop stepping now, and
  // presenting what the renderer copied out.
  struct Hooks {
    std::function<void(const SDL_WindowEvent&)> windowEvent;
    std::function<void()> afterEvents;
    std::function<bool()> stopped;
    std::function<void()> present;
  };

  // `startMs`: the real time the loop starts at, on the clock its turns are given.
  FrameLoop(Engine& engine, Renderer& renderer, std::function<void()> step, Hooks hooks, double startMs);

  // One turn at real time `nowMs`. `redrawDue` draws even without a logic step (a redraw asked
  // for while the game stands still); `held` runs no step and lets no time pile up.
  Turn turn(double nowMs, bool redrawDue = false, bool held = false);
  // Starts counting again from `nowMs` with no game time owed: time spent away is not played.
  void restartClock(double nowMs);
  // Game time owed to the next step, under one frame after a turn.
  double pendingMs() const;

 private:
  bool pumpEvents();

  Engine& engine_;
  Renderer& renderer_;
  SdlInput input_;
  std::function<void()> step_;
  Hooks hooks_;
  double previousMs_;
  double pendingMs_ = 0;
};

}  // namespace engine
