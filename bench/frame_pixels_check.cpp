// Pixels drawn per frame by the renderer, counted on the headless runner at 1280x800: the idle
// title and an idle show-me board (floating cards) over 10 s each, and a frame in which nothing
// changed. Counts, not timings. Exits 1 when a frame in which nothing changed draws anything;
// the per-frame budgets are reported as met or not.
#include <cstdio>
#include <string>

#include "bench/drawn_session.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kTenSeconds = 600;

bool report(const char* what, const flindle::bench::DrawnTotals& totals, std::int64_t screen, double budgetPercent) {
  double drawn = 100.0 * static_cast<double>(totals.pixelsDrawn) / totals.frames / static_cast<double>(screen);
  double redrawn = 100.0 * static_cast<double>(totals.pixelsRedrawn) / totals.frames / static_cast<double>(screen);
  bool met = drawn <= budgetPercent;
  std::printf(
      "%-34s %4d of %4d frames drawn; per frame %6.2f %% of the screen drawn (%6.2f %% redrawn); "
      "budget %4.1f %%: %s\n",
      what, totals.framesDrawn, totals.frames, drawn, redrawn, budgetPercent, met ? "met" : "not met");
  return met;
}

}  // namespace

int main() {
  flindle::bench::DrawnSession session(kWidth, kHeight);
  if (!session.ok()) {
    std::fprintf(stderr, "no software canvas\n");
    return 1;
  }
  const std::int64_t screen = session.screenPixels();
  session.waitMs(5000);
  report("idle title", session.frames(kTenSeconds), screen, 5.0);

  // Drawing again with nothing stepped: nothing changed, so nothing is drawn.
  session.canvas().render(session.scenario().engine().display());
  const engine::FrameReport& unchanged = session.canvas().renderer()->lastFrame();
  bool still = !unchanged.drew && unchanged.pixelsDrawn == 0 && unchanged.operations == 0;
  std::printf("%-34s %s (%lld pixels, %zu operations)\n", "unchanged frame", still ? "draws nothing" : "DREW",
              static_cast<long long>(unchanged.pixelsDrawn), unchanged.operations);
  bool met = still;

  std::string error;
  if (!session.tapPath({"play", "shapes", "picturesChosen", "showMeChosen"}, 6000, error)) {
    std::fprintf(stderr, "could not reach the board: %s\n", error.c_str());
    return 1;
  }
  report("idle show-me board", session.frames(kTenSeconds), screen, 10.0);
  return met ? 0 : 1;
}
