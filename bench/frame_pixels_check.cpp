// Pixels drawn per frame by the renderer, counted on the headless runner at 1280x800: the idle
// title and an idle show-me board (floating cards) over 10 s each, from a few starting seconds of
// the wall clock, and a frame in which nothing changed. Counts, not timings. Exits 1 when a frame in which nothing
// changed draws anything; the per-frame budgets are reported as met or not.
#include <cstdio>
#include <iterator>
#include <string>

#include "bench/drawn_session.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kTenSeconds = 600;
// The wall clock seeds where the background's shapes start and go, so the same screens are counted
// from a few starting seconds and the budgets are held on their average.
constexpr std::int64_t kClockStarts[] = {1700000000, 1700001000, 1700002000, 1700003000};

double drawnPercent(const flindle::bench::DrawnTotals& totals, std::int64_t screen) {
  return 100.0 * static_cast<double>(totals.pixelsDrawn) / totals.frames / static_cast<double>(screen);
}

void report(const char* what, std::int64_t clockStart, const flindle::bench::DrawnTotals& totals, std::int64_t screen) {
  double redrawn = 100.0 * static_cast<double>(totals.pixelsRedrawn) / totals.frames / static_cast<double>(screen);
  std::printf("%-20s clock %lld: %4d of %4d frames drawn; per frame %6.2f %% of the screen drawn (%6.2f %% redrawn)\n",
              what, static_cast<long long>(clockStart), totals.framesDrawn, totals.frames, drawnPercent(totals, screen),
              redrawn);
}

bool judge(const char* what, double totalPercent, double budgetPercent) {
  double mean = totalPercent / static_cast<double>(std::size(kClockStarts));
  bool met = mean <= budgetPercent;
  std::printf("%-20s on average %6.2f %% of the screen drawn per frame; budget %4.1f %%: %s\n", what, mean,
              budgetPercent, met ? "met" : "not met");
  return met;
}

}  // namespace

int main() {
  bool still = true;
  double title = 0, board = 0;
  for (std::int64_t clockStart : kClockStarts) {
    flindle::bench::DrawnSession session(kWidth, kHeight, clockStart);
    if (!session.ok()) {
      std::fprintf(stderr, "no software canvas\n");
      return 1;
    }
    const std::int64_t screen = session.screenPixels();
    session.waitMs(5000);
    flindle::bench::DrawnTotals totals = session.frames(kTenSeconds);
    report("idle title", clockStart, totals, screen);
    std::printf("%-20s clock %lld: %zu turned copies holding %.1f MiB\n", "", static_cast<long long>(clockStart),
                session.canvas().renderer()->turnedCopyCount(),
                static_cast<double>(session.canvas().renderer()->turnedCopyBytes()) / (1 << 20));
    title += drawnPercent(totals, screen);

    // Drawing again with nothing stepped: nothing changed, so nothing is drawn.
    session.canvas().render(session.scenario().engine().display());
    const engine::FrameReport& unchanged = session.canvas().renderer()->lastFrame();
    if (unchanged.drew || unchanged.pixelsDrawn != 0 || unchanged.operations != 0) {
      std::printf("unchanged frame DREW (%lld pixels, %zu operations)\n", static_cast<long long>(unchanged.pixelsDrawn),
                  unchanged.operations);
      still = false;
    }

    std::string error;
    if (!session.toShowMeBoard(error)) {
      std::fprintf(stderr, "could not reach the board: %s\n", error.c_str());
      return 1;
    }
    totals = session.frames(kTenSeconds);
    report("idle show-me board", clockStart, totals, screen);
    std::printf("%-20s clock %lld: %zu turned copies holding %.1f MiB\n", "", static_cast<long long>(clockStart),
                session.canvas().renderer()->turnedCopyCount(),
                static_cast<double>(session.canvas().renderer()->turnedCopyBytes()) / (1 << 20));
    board += drawnPercent(totals, screen);
  }
  std::printf("%-20s %s\n", "unchanged frame", still ? "draws nothing (0 pixels, 0 operations)" : "DREW");
  judge("idle title", title, 5.0);
  judge("idle show-me board", board, 10.0);
  return still ? 0 : 1;
}
