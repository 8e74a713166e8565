// What the browser edition gives up to be light, held to look as before: the pictures it ships
// quantised to a palette against the lossless ones, and a phone's canvas at two device pixels per
// CSS pixel, scaled up by the browser, against one drawn at the phone's own three. Screens are
// drawn both ways at the same moments and compared by PSNR over their colours; a look known to be
// lost (pictures squeezed to 8 colours, a canvas at one pixel per CSS pixel) is compared the same
// way, to show the tolerance tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/runner/scenario.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Below this two drawings of a screen no longer look the same: about the error of a colour off by
// one level in a hundred at every pixel.
constexpr double kSameLookDb = 40.0;
// A drawing scaled up by 1.5 is softer along every edge, as a phone's compositor shows it; below
// this it has lost what the eye sees at arm's length.
constexpr double kScaledUpLookDb = 34.0;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA
  double channel(int x, int y, int shift) const {
    return static_cast<double>((pixels[static_cast<std::size_t>(y) * width + x] >> shift) & 0xff);
  }
};

struct Screens {
  std::string scale;  // the picture scale the screen chose
  Image title, board;
};

Image capture(engine::SoftwareCanvas& canvas, flindle::Scenario& scenario) {
  canvas.render(scenario.engine().display());
  Image image{canvas.width(), canvas.height(), {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(canvas.pixel(x, y));
  return image;
}

// The idle title and a settled show-me board of pictures, on a launch that shows no upfront offer.
Screens drawScreens(const std::string& resources, int width, int height) {
  TempDir documents("flindle-look-documents");
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,)"
      << R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false})";
  flindle::ScenarioSetup setup;
  setup.app.engine.resourceDirectory = resources;
  setup.app.engine.documentsDirectory = documents.path();
  setup.device = testing_support::deviceWithScreen(width, height);
  flindle::Scenario scenario(setup);
  engine::FontLibrary fonts;
  engine::SoftwareCanvas canvas(scenario.engine().area(), fonts);
  Screens screens;
  screens.scale = scenario.engine().area().imageSuffix();
  scenario.waitMs(6000);
  screens.title = capture(canvas, scenario);
  std::string error;
  for (const char* name : {"play", "shapes", "picturesChosen", "showMeChosen"}) {
    // Each choice is tapped once its screen takes input (at most ten seconds on).
    for (int frame = 0; frame < 600 && !(scenario.findTouchable(name) && scenario.dump().value("buttonsActive", false));
         ++frame)
      scenario.frames(1);
    EXPECT_TRUE(scenario.tap(name, error)) << error;
  }
  scenario.waitMs(6000);
  screens.board = capture(canvas, scenario);
  return screens;
}

double psnr(const Image& a, const Image& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.width != b.width || a.height != b.height) return 0;
  double squares = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int shift : {24, 16, 8}) {
        const double d = a.channel(x, y, shift) - b.channel(x, y, shift);
        squares += d * d;
      }
  const double mean = squares / (3.0 * a.width * a.height);
  return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Scaled up to the size given, bilinear between pixel centres, as a browser scales a canvas whose
// drawing buffer is smaller than the device pixels it covers.
Image scaledUp(const Image& small, int width, int height) {
  Image big{width, height, {}};
  big.pixels.reserve(static_cast<std::size_t>(width) * height);
  const double sx = static_cast<double>(small.width) / width, sy = static_cast<double>(small.height) / height;
  for (int y = 0; y < height; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, small.height - 1.0);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, small.height - 1);
    for (int x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, small.width - 1.0);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, small.width - 1);
      std::uint32_t pixel = 0;
      for (int shift : {24, 16, 8, 0}) {
        const double top = small.channel(x0, y0, shift) * (1 - (fx - x0)) + small.channel(x1, y0, shift) * (fx - x0);
        const double bottom = small.channel(x0, y1, shift) * (1 - (fx - x0)) + small.channel(x1, y1, shift) * (fx - x0);
        const double value = top * (1 - (fy - y0)) + bottom * (fy - y0);
        pixel |= static_cast<std::uint32_t>(std::lround(value)) << shift;
      }
      big.pixels.push_back(pixel);
    }
  }
  return big;
}

// The resources with the pictures of these scales quantised (tests/resources/quantised_resources.py),
// or squeezed to `colours` colours; kept beside the program so a second run only hashes.
std::string quantisedCopy(const TempDir& work, const std::string& name, const std::vector<std::string>& scales,
                          int colours = 0) {
  const std::string out = work.file(name);
  const std::string cache = (std::filesystem::path(FLINDLE_BINARY).parent_path() / "quantised-pictures").string();
  std::vector<std::string> args = {"/usr/bin/env", "python3",
                                   std::string(FLINDLE_SOURCE_DIR) + "/tests/resources/quantised_resources.py",
                                   FLINDLE_RESOURCE_DIR, out, cache};
  for (const std::string& scale : scales) args.insert(args.end(), {"--scale", scale});
  if (colours) args.insert(args.end(), {"--colours", std::to_string(colours)});
  const testing_support::ProgramResult result = testing_support::runProgram(args, work.file(name + ".err"));
  if (result.exitStatus == 77) return {};
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return out;
}

TEST(BrowserLook, QuantisedPicturesLookLikeTheLosslessOnes) {
  TempDir work("flindle-look");
  const std::string quantised = quantisedCopy(work, "quantised", {"@2x", "@4x"});
  if (quantised.empty()) GTEST_SKIP() << "pngquant is not installed";
  const std::string squeezed = quantisedCopy(work, "squeezed", {"@2x"}, 8);
  struct Case {
    const char* device;
    int width, height;
    const char* scale;
  };
  // A phone's drawing buffer (812x375 CSS pixels at the 2x cap) and a tablet's (1024x768 at 2x).
  for (const Case& c : {Case{"phone", 1624, 750, "@2x"}, Case{"tablet", 2048, 1536, "@4x"}}) {
    SCOPED_TRACE(c.device);
    const Screens lossless = drawScreens(FLINDLE_RESOURCE_DIR, c.width, c.height);
    const Screens shipped = drawScreens(quantised, c.width, c.height);
    ASSERT_EQ(lossless.scale, c.scale);
    const double title = psnr(lossless.title, shipped.title), board = psnr(lossless.board, shipped.board);
    std::printf("%s: title %.1f dB, board %.1f dB\n", c.device, title, board);
    EXPECT_GE(title, kSameLookDb);
    EXPECT_GE(board, kSameLookDb);
  }
  const Screens lossless = drawScreens(FLINDLE_RESOURCE_DIR, 1624, 750);
  const Screens lost = drawScreens(squeezed, 1624, 750);
  EXPECT_LT(std::min(psnr(lossless.title, lost.title), psnr(lossless.board, lost.board)), kSameLookDb)
      << "pictures of 8 colours passed for the lossless ones";
}

TEST(BrowserLook, TwoDevicePixelsPerCssPixelLookLikeThreeOnAPhone) {
  // A phone of 812x375 CSS pixels at 3x: drawn at its own device pixels, on the canvas at the 2x
  // cap, and on a canvas at 1x, the last two scaled up over the phone's 2436x1125 pixels.
  const Screens full = drawScreens(FLINDLE_RESOURCE_DIR, 2436, 1125);
  const Screens capped = drawScreens(FLINDLE_RESOURCE_DIR, 1624, 750);
  const Screens single = drawScreens(FLINDLE_RESOURCE_DIR, 812, 375);
  ASSERT_EQ(capped.scale, full.scale) << "the cap changes the picture scale";
  const double title = psnr(full.title, scaledUp(capped.title, 2436, 1125));
  const double board = psnr(full.board, scaledUp(capped.board, 2436, 1125));
  std::printf("capped: title %.1f dB, board %.1f dB\n", title, board);
  EXPECT_GE(title, kScaledUpLookDb);
  EXPECT_GE(board, kScaledUpLookDb);
  EXPECT_LT(std::min(psnr(full.title, scaledUp(single.title, 2436, 1125)), psnr(full.board, scaledUp(single.board, 2436, 1125))),
            kScaledUpLookDb)
      << "a canvas of one pixel per CSS pixel passed for the phone's own three";
}

}  // namespace
