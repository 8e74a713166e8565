/*
 * Runs the game one frame at a time and draws each into a software canvas, adding up what the
 * renderer reports. The constructor prepares the save file, then the scenario, then the canvas,
 * each needing the one before. Taps settle through the same drawing loop, so the canvas stays
 * current between measurements.
 */
#include "bench/drawn_session.h"

#include <fstream>

namespace flindle::bench {

DrawnSession::DrawnSession(int screenWidth, int screenHeight, std::int64_t clockStartSeconds) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // scenario starts.
  std::ofstream(documents_.path() + "/savedData.txt")
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,)"
      << R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false})";
  ScenarioSetup setup;
  setup.app.engine.resourceDirectory = FLINDLE_RESOURCE_DIR;
  setup.app.engine.documentsDirectory = documents_.path();
  setup.device.screenPixelWidth = screenWidth;
  setup.device.screenPixelHeight = screenHeight;
  setup.clockStartSeconds = clockStartSeconds;
  scenario_ = std::make_unique<Scenario>(setup);
  canvas_ = std::make_unique<engine::SoftwareCanvas>(scenario_->engine().area(), fonts_);
}

std::int64_t DrawnSession::screenPixels() const { return std::int64_t{canvas_->width()} * canvas_->height(); }

DrawnTotals DrawnSession::frames(int count) {
  DrawnTotals totals;
  for (int i = 0; i < count; ++i) {
    // One frame per render, because lastFrame() describes just the latest render.
    scenario_->frames(1);
    canvas_->render(scenario_->engine().display());
    const engine::FrameReport& report = canvas_->renderer()->lastFrame();
    ++totals.frames;
    if (report.drew) ++totals.framesDrawn;
    totals.pixelsDrawn += report.pixelsDrawn;
    totals.pixelsRedrawn += report.pixelsRedrawn;
    totals.rects += static_cast<std::int64_t>(report.rects);
    totals.operations += static_cast<std::int64_t>(report.operations);
  }
  return totals;
}

bool DrawnSession::tapPath(const std::vector<std::string>& names, double settleMs, std::string& error) {
  for (const std::string& name : names) {
    // Stops at the first failed tap, leaving the game on the screen reached so far.
    if (!scenario_->tap(name, error)) return false;
    waitMs(settleMs);
  }
  return true;
}

}  // namespace flindle::bench
