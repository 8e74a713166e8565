#pragma once
// The whole game on the headless backend at a chosen screen, drawn into a software canvas after
// every frame as the window would draw it, so the renderer's own counts say what each frame cost.
// Starts on a launch that shows no upfront offer, so the title is idle.
#include <memory>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "bench/temp_directory.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"

namespace flindle::bench {

struct DrawnTotals {
  int frames = 0;
  int framesDrawn = 0;
  std::int64_t pixelsDrawn = 0;
  std::int64_t pixelsRedrawn = 0;
  std::int64_t rects = 0;       // clipped rectangles redrawn
  std::int64_t operations = 0;  // drawing operations issued
};

class DrawnSession {
 public:
  // The wall clock starts at `clockStartSeconds`: it seeds where the background's shapes go.
  DrawnSession(int screenWidth, int screenHeight, std::int64_t clockStartSeconds = ScenarioSetup{}.clockStartSeconds);
  bool ok() const { return canvas_ && canvas_->ok(); }
  Scenario& scenario() { return *scenario_; }
  engine::SoftwareCanvas& canvas() { return *canvas_; }
  std::int64_t screenPixels() const;

  // Steps and draws frames, adding up the renderer's counts.
  DrawnTotals frames(int count);
  void waitMs(double ms) { frames(static_cast<int>(ms / engine::Engine::kFrameMs)); }
  // Taps each named object in turn, then lets the screen settle; false when one was not there.
  bool tapPath(const std::vector<std::string>& names, double settleMs, std::string& error);
  // From the title to an idle show-me board of pictures (floating cards), settled.
  bool toShowMeBoard(std::string& error) {
    return tapPath({"play", "shapes", "picturesChosen", "showMeChosen"}, 6000, error);
  }

 private:
  TempDirectory documents_{"flindle-bench-documents"};
  engine::FontLibrary fonts_;
  std::unique_ptr<Scenario> scenario_;
  std::unique_ptr<engine::SoftwareCanvas> canvas_;
};

}  // namespace flindle::bench
