#pragma once
// A desktop window that runs an engine: input from the mouse (as touch), touch screens, the
// keyboard and game controllers; a fixed 60 Hz logic step on the real clock. A frame is drawn and
// presented only when something on screen changed, and on the software renderer only where it
// changed. The renderer is a hardware one with vsync, unless there is no GPU behind it (no
// display, no GPU device, or GL on a software rasteriser): then SDL's software renderer, which is
// cheaper than emulating GL (renderer_choice.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class FontLibrary;

struct WindowOptions {
  std::string title = "Flindle";
  int width = 1024, height = 768;  // the device screen the content is laid out for
  bool fullscreen = false;
  std::string renderDriver;  // an SDL render driver by name ("software", "opengl"); empty: chosen as above
  std::string deviceDirectory = "/dev";  // where the GPU's device nodes would be
};

// What a run did, for benchmarks.
struct WindowStats {
  std::string renderer;                         // the SDL render driver in use
  std::uint64_t steps = 0;                      // logic frames
  std::uint64_t presented = 0;                  // frames drawn and presented
  std::int64_t pixelsDrawn = 0;                 // by drawing operations, overdraw included, over all frames
  std::int64_t pixelsRedrawn = 0;               // of the frame inside the redrawn rectangles, over all frames
  std::int64_t pixelsPresented = 0;             // of the window shown anew, over all frames
  std::uint64_t droppedSteps = 0;               // logic frames skipped to catch up after a stall
  std::uint64_t lateSteps = 0;                  // logic frames run late, behind another in the same loop turn
  std::vector<std::uint32_t> stepIntervalsUs;   // real time between loop turns that stepped
  std::vector<std::int64_t> pixelsDrawnByTurn;  // pixels drawn after each of those turns
  std::vector<std::int64_t> pixelsRedrawnByTurn;  // of the frame inside the redrawn rectangles, after each
};

class SdlWindow {
 public:
  explicit SdlWindow(WindowOptions options);
  ~SdlWindow();
  bool isOpen() const;
  const std::string& error() const { return error_; }
  // Screen pixels per millimetre from the display's reported DPI; 0 when the display does not say.
  float pixelsPerMm() const;

  // Runs until the window is closed: each frame feeds input to the engine, calls step (which
  // advances the app one frame) as often as real time requires, then draws.
  void run(Engine& engine, FontLibrary& fonts, const std::function<void()>& step);
  // Ends run() after the current frame.
  void close() { closeRequested_ = true; }
  const WindowStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  bool closeRequested_ = false;
  WindowStats stats_;
};

}  // namespace engine
