// The turned-copy rasteriser against SDL's software renderer drawing the same two triangles: the
// pixels must be the same, or turned pictures would change their look.
#include "engine/backend/sdl/quad_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Scales are canvas pixels per source texel. With y pointing down, a positive angle turns the
// picture clockwise about its top left corner.
struct Case {
  const char* name;
  int sourceWidth, sourceHeight;
  float angleDegrees, scaleX, scaleY, x, y;  // the picture's top left corner lands at x, y
  bool mirrored;
};

// Lets a failing parameterised test print the case's name instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class QuadRaster : public testing::TestWithParam<Case> {};

// Distinct texels, with some clear ones, so that a texel off by one shows.
std::vector<std::uint32_t> sourcePixels(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Clear texels lie on every seventh diagonal and keep their colour bits, so colour under
      // zero alpha reaches the comparison and has to be evened out there.
      const std::uint32_t alpha = (x + y) % 7 == 3 ? 0 : 0xFF;
      // Packed as ARGB8888. Texel (10, 2) has red 50, green 6 and blue 20, which makes 0xFF320614.
      pixels[static_cast<size_t>(y * width + x)] =
          alpha << 24 | static_cast<std::uint32_t>(x * 5 % 256) << 16 | static_cast<std::uint32_t>(y * 3 % 256) << 8 |
          static_cast<std::uint32_t>((x * y) % 256);
    }
  return pixels;
}

// A failed ASSERT leaves only this function, not the test that called it, so a caller that loops
// has to look for failures itself.
void expectSameAsSdl(const Case& c) {
  SCOPED_TRACE(testing::Message() << c.name << " at " << c.angleDegrees << " degrees");
  const int canvasSide = 160;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, canvasSide, canvasSide, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  std::vector<std::uint32_t> pixels = sourcePixels(c.sourceWidth, c.sourceHeight);
  SDL_Texture* source = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          c.sourceWidth, c.sourceHeight);
  ASSERT_NE(source, nullptr);
  SDL_UpdateTexture(source, nullptr, pixels.data(), c.sourceWidth * 4);
  // Without blending, a texel replaces the pixel, alpha included, so the target can be compared
  // with the source's own values.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);

  const float angle = c.angleDegrees * static_cast<float>(M_PI) / 180.0f;
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  // Scales a point given in texels, turns it, then shifts it. For onePixelSource, (1, 0) becomes
  // (20, 0), turns by 33 degrees to about (16.8, 10.9) and lands near (86.8, 80.9).
  auto place = [&](float u, float v) {
    const float px = u * c.scaleX, py = v * c.scaleY;
    return QuadCorner{c.x + px * cosA - py * sinA, c.y + px * sinA + py * cosA};
  };
  const float w = static_cast<float>(c.sourceWidth), h = static_cast<float>(c.sourceHeight);
  const QuadCorner corners[4] = {place(0, 0), place(w, 0), place(w, h), place(0, h)};

  // SDL's way, as the copies were made before: vertices min-min, max-min, max-max, min-max.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // Clears to all zero bits, the value that the other buffer starts with, so pixels outside the
  // quad agree.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Mirroring swaps only the texture's left and right. The corners stay where they are, and the
  // rasteriser is told through its own flag.
  const float left = c.mirrored ? 1.0f : 0.0f, right = 1.0f - left;
  const SDL_FPoint uv[4] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, {255, 255, 255, 255}, uv[i]};
  // Both triangles share the diagonal from corner 0 to corner 2. Splitting along the other
  // diagonal could round texels differently near the seam.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_EQ(SDL_RenderGeometry(renderer, source, vertices, 4, indices, 6), 0) << SDL_GetError();
  std::vector<std::uint32_t> expected(static_cast<size_t>(canvasSide * canvasSide));
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, expected.data(), canvasSide * 4), 0);

  // Below 0x01000000 the alpha byte is zero, so 0x00320614 counts as 0.
  for (std::uint32_t& pixel : expected)
    if (pixel < 0x01000000u) pixel = 0;  // a clear texel's colour is not kept
  // Each band call gets a pointer to its own first row. 160 rows in steps of 13 leave a last band
  // of 4, from row 156, which is why its end is clamped.
  std::vector<std::uint32_t> drawn(expected.size(), 0u);
  const QuadSource from{pixels.data(), c.sourceWidth, c.sourceWidth, c.sourceHeight, c.mirrored};
  // In bands of rows, as copies are rendered, so that the bands' seams are covered too.
  for (int row = 0; row < canvasSide; row += 13)
    ASSERT_TRUE(rasteriseQuad(from, corners, drawn.data() + row * canvasSide, canvasSide, canvasSide, row,
                              std::min(row + 13, canvasSide)));

  int differing = 0, firstX = -1, firstY = -1, covered = 0;
  for (int i = 0; i < canvasSide * canvasSide; ++i) {
    if (expected[static_cast<size_t>(i)] != 0) ++covered;
    // The counter is tested and raised only where the pixels differ, so the position kept is the
    // first mismatch in row order. Index 1650 is reported as 50,10.
    if (expected[static_cast<size_t>(i)] != drawn[static_cast<size_t>(i)] && differing++ == 0) {
      firstX = i % canvasSide;
      firstY = i / canvasSide;
    }
  }
  EXPECT_GT(covered, 0) << "SDL drew nothing: the case tests nothing";
  EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;

  // The order matters: destroying the renderer frees its textures too, and the renderer draws into
  // the surface, which therefore goes last.
  SDL_DestroyTexture(source);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

TEST_P(QuadRaster, DrawsTheSamePixelsAsSdlsTriangles) { expectSameAsSdl(GetParam()); }

// Every edge slope and texel step through a whole turn, at sizes and places off whole pixels.
TEST(QuadRasterSweep, DrawsTheSamePixelsAsSdlsTrianglesAtEveryAngle) {
  for (int step = 0; step < 360 * 3; ++step) {
    // A third of a degree a step. The extra 0.01 keeps the quad off upright angles such as 90,
    // where rasteriseQuad may refuse and return false.
    const float angle = static_cast<float>(step) / 3.0f + 0.01f;
    // Scale, position and mirroring repeat every 7, 5, 3 and 2 steps, so neighbouring angles also
    // differ in size and place. The scale runs from 0.6 to 1.38.
    const float scale = 0.6f + static_cast<float>(step % 7) * 0.13f;
    expectSameAsSdl({"sweep", 41, 29, angle, scale, scale * 1.1f, 80.3f + static_cast<float>(step % 5) * 0.17f,
                     80.6f - static_cast<float>(step % 3) * 0.29f, step % 2 == 1});
    // Stops at the first bad angle instead of reporting up to 1080 of them.
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadRaster,
    testing::Values(Case{"slightlyTurned", 64, 48, 1.5f, 1, 1, 40.2f, 30.7f, false},
                    Case{"turned30AndShrunk", 128, 96, 30, 0.7f, 0.7f, 60.5f, 5.25f, false},
                    Case{"turned45Grown", 40, 40, 45, 2.1f, 2.1f, 80, 2.9f, false},
                    Case{"turnedBackAndStretched", 50, 30, -20, 1.6f, 0.9f, 20.6f, 50.1f, false},
                    Case{"upsideDownMirrored", 60, 50, 173, 1.2f, 1.1f, 120.3f, 110.8f, true},
                    Case{"quarterTurnAndABit", 33, 17, 93.7f, 2.5f, 2.5f, 100.5f, 20.5f, true},
                    Case{"thinSliver", 80, 3, 12, 1, 1, 30.1f, 40.9f, false},
                    Case{"reachingOffTheCanvas", 100, 100, 25, 1.5f, 1.5f, 90.4f, -30.2f, false},
                    Case{"onePixelSource", 1, 1, 33, 20, 20, 70, 70, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(QuadRasterRefuses, AnUprightRectangleThatSdlWouldCopyInstead) {
  const std::uint32_t pixel = 0xFF102030u;
  const QuadSource from{&pixel, 1, 1, 1, false};
  // An upright rectangle, 10 by 6 pixels. The refusal must leave the buffer untouched, so that a
  // caller can still draw the picture another way.
  const QuadCorner corners[4] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
  std::vector<std::uint32_t> drawn(20 * 20, 0u);
  EXPECT_FALSE(rasteriseQuad(from, corners, drawn.data(), 20, 20, 0, 20));
  for (std::uint32_t p : drawn) ASSERT_EQ(p, 0u) << "refused, yet drew";
}

}  // namespace
}  // namespace engine
