#pragma once
// The canvas as the engine's window: the browser's animation frames drive the loop, each feeding
// input to the engine (touches and the mouse as the first finger, keys and gamepads as remote
// keys), running the 60 Hz logic step as often as real time requires, then drawing if anything
// changed. When the page's visible area changes (a turned phone, a resized window) the engine is
// refitted to the canvas's new drawing buffer and the game lays itself out again for it. A hidden
// page runs no loop and plays no sound; shown again it goes on from that moment, without catching
// up. The browser's back gesture is the back key.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class FontLibrary;

// What the loop has done since it started, for benchmarks and tests.
struct WebFrameCounts {
  std::uint64_t animationFrames = 0;  // callbacks from the browser
  std::uint64_t steps = 0;            // logic frames
  std::uint64_t drawn = 0;            // frames in which something changed and was redrawn
  std::uint64_t drawnWhole = 0;       // of those, redrawn whole
  std::uint64_t presented = 0;
  std::int64_t pixelsRedrawn = 0;  // of the frame inside the redrawn rectangles
  std::int64_t pixelsDrawn = 0;    // by drawing operations, overdraw included
  std::int64_t screenPixels = 0;   // of the retained frame
  double busyMs = 0;               // inside the animation-frame callbacks
  std::uint64_t hidings = 0;       // times the page was hidden, pausing the loop
  int resumedSteps = 0;            // logic frames of the first animation frame after the last showing
};

class WebWindow {
 public:
  // width, height: the canvas in CSS pixels; the drawing buffer follows the device pixel ratio.
  WebWindow(int width, int height);
  // Stops the loop: no frame calls back into a dead window.
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  bool isOpen() const;
  const std::string& error() const { return error_; }

  // Starts the loop and returns; the browser calls it back each animation frame. beforeFrame
  // runs first in each frame, step once per logic frame. All must outlive the window.
  void run(Engine& engine, FontLibrary& fonts, std::function<void()> beforeFrame, std::function<void()> step);

  // Partial redraws (the default) redraw only what changed; off, every changed frame is redrawn
  // whole, for comparing the two. Takes effect from the next frame, which is redrawn whole.
  void setPartialRedraws(bool partial);
  // Held, the loop runs no logic step, so the game stands still; a redraw asked for meanwhile is
  // still drawn. Released, it goes on from the moment of release.
  void hold(bool held);
  const WebFrameCounts& counts() const { return counts_; }

 private:
  struct Impl;
  static void frameCallback(void* window);
  static void pageLifeChanged(void* window, int hidden);
  static void backGesture(void* window);
  void frame();

  std::unique_ptr<Impl> impl_;
  std::string error_;
  WebFrameCounts counts_;
};

}  // namespace engine
