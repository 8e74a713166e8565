// Every committed scenario played with three canvases beside the one that takes the screenshots:
// one redrawn only where the display changed, pictures drawn only where they have ink, and one
// redrawn whole, every picture over its whole box and every copy made by SDL (none straight on the
// frame's pixels), both after every frame as the window draws; and
// one redrawn whole with every picture as two textured triangles, the way all pictures were drawn
// before rectangle copies. The first two must agree to the pixel; copies and triangles may differ
// only by resampling and by edges rounded to the neighbouring pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/runner/scenario.h"
#include "app/runner/script.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"
#include "tests/app/menu_support.h"
#include "tests/support/app_fixture.h"
#include "tests/support/engine_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

struct Difference {
  int largest = 0;                   // the largest difference of one channel
  std::int64_t beyondTolerance = 0;  // pixels with a channel further off than the tolerance
};

int channelDistance(std::uint32_t p, std::uint32_t q) {
  int worst = 0;
  for (int shift = 8; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
  return worst;
}

// With reach 1 a pixel may match any of the other picture's pixels around it: an edge placed
// between pixels rounds to one side in one path and is spread over two in the other.
Difference compare(const engine::SoftwareCanvas& a, const engine::SoftwareCanvas& b, int tolerance, int reach = 0) {
  Difference result;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y);
      int nearest = 256;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          int qx = std::clamp(x + dx, 0, a.width() - 1), qy = std::clamp(y + dy, 0, a.height() - 1);
          nearest = std::min(nearest, channelDistance(p, b.pixel(qx, qy)));
        }
      result.largest = std::max(result.largest, nearest);
      if (nearest > tolerance) ++result.beyondTolerance;
    }
  return result;
}

class ComparedPlay {
 public:
  // Resampling moves a colour a little where a picture is stretched; a shifted edge or a wrong
  // picture is far beyond this.
  static constexpr int kResamplingTolerance = 40;

  explicit ComparedPlay(Scenario& scenario)
      : scenario_(scenario),
        incremental_(scenario.engine().area(), fonts_),
        full_(scenario.engine().area(), fonts_),
        triangles_(scenario.engine().area(), fonts_) {
    full_.renderer()->setIncremental(false);
    full_.renderer()->setInkOnly(false);
    full_.renderer()->setFrameCopies(false);
    triangles_.renderer()->setIncremental(false);
    triangles_.renderer()->setPictureCopies(false);
  }

  void play(std::istream& script) {
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);) {
      ++lineNumber;
      SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + line);
      if (line.rfind("wait ", 0) == 0) {
        waitDrawingEachFrame(std::strtod(line.c_str() + 5, nullptr));
      } else if (line.rfind("screenshot ", 0) == 0) {
        compareAll(true);
      } else {
        std::string error;
        ASSERT_TRUE(flindle::runScriptLine(scenario_, line, error)) << error;
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  int comparisons() const { return comparisons_; }
  std::int64_t incrementalFramesDrawn() const { return framesDrawn_; }

 private:
  void waitDrawingEachFrame(double ms) {
    targetMs_ = std::max(targetMs_, scenario_.engine().nowMs()) + ms;
    while (scenario_.engine().nowMs() + engine::Engine::kFrameMs <= targetMs_ + 1e-6) {
      scenario_.frames(1);
      incremental_.render(scenario_.engine().display());
      full_.render(scenario_.engine().display());  // sees every frame too, so it decodes pictures alike
      if (incremental_.renderer()->lastFrame().drew) ++framesDrawn_;
      // Half a second apart, so many different moments of every animation are compared.
      if (scenario_.engine().frameCount() % 30 == 0) compareAll(false);
    }
  }

  void compareAll(bool withTriangles) {
    ++comparisons_;
    incremental_.render(scenario_.engine().display());
    full_.render(scenario_.engine().display());
    const std::string when =
        " at " + std::to_string(scenario_.engine().nowMs()) + " ms in " + scenario_.app().currentState();
    Difference damage = compare(incremental_, full_, 0);
    EXPECT_EQ(damage.beyondTolerance, 0) << "redrawn where changed against redrawn whole" << when
                                         << ", largest difference " << damage.largest;
    if (!withTriangles) return;
    triangles_.render(scenario_.engine().display());
    Difference paths = compare(full_, triangles_, kResamplingTolerance, 1);
    EXPECT_LE(paths.beyondTolerance, full_.width() * full_.height() / 2000)
        << "rectangle copies against triangles" << when << ", largest difference " << paths.largest;
  }

  Scenario& scenario_;
  engine::FontLibrary fonts_;
  engine::SoftwareCanvas incremental_, full_, triangles_;
  double targetMs_ = 0;
  int comparisons_ = 0;
  std::int64_t framesDrawn_ = 0;
};

struct ScenarioCase {
  const char* file;
  const char* edition;
  bool offersFollowed;  // the script expects a launch that shows no upfront offer
};

class RenderPathsTest : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(RenderPathsTest, RedrawingWhatChangedLooksLikeRedrawingAllAndCopiesLikeTriangles) {
  const ScenarioCase& c = GetParam();
  std::ifstream script(std::string(FLINDLE_SOURCE_DIR) + "/tests/scenarios/" + c.file);
  ASSERT_TRUE(script);
  TempDir documents;
  Scenario scenario(c.offersFollowed ? menu_testing::plainTitleSetup(documents, c.edition)
                                     : testing_support::appSetup(documents.path(), c.edition));
  ComparedPlay play(scenario);
  play.play(script);
  EXPECT_GT(play.comparisons(), 10);
  EXPECT_GT(play.incrementalFramesDrawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RenderPathsTest,
                         ::testing::Values(ScenarioCase{"menus_walk.txt", "Google Play", true},
                                           ScenarioCase{"menus_full_walk.txt", "Google Play", true},
                                           ScenarioCase{"remote_amazon_ftv_two_boards.txt", "Amazon FTV", false}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

}  // namespace
